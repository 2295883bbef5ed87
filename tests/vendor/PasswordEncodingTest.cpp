/*
 * Tests the password encoder. The same password and key always give the same output, and changing
 * either one changes it. The output is lowercase hex that never contains the password text, and an
 * empty password gives sixteen zero bytes. The last test changes the process-wide key, so it sets
 * the key back to empty at the end and later tests see the default again.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "vendor/PasswordEncoding.h"

namespace pravex {
namespace {

// Building the string from data() and size() keeps any embedded zero bytes, so the all-zero result
// in the empty-password test compares byte for byte.
std::string asString(const EncodedPassword& e) { return std::string(e.data(), e.size()); }

TEST(PasswordEncoding, IsDeterministicForOneKeyAndDiffersByKey) {
    const auto a = encodePassword("trade123", "key-one");
    EXPECT_EQ(asString(a), asString(encodePassword("trade123", "key-one")));
    EXPECT_NE(asString(a), asString(encodePassword("trade123", "key-two")));
    EXPECT_NE(asString(a), asString(encodePassword("trade124", "key-one")));
}

TEST(PasswordEncoding, IsPrintableHexAndNeverContainsThePassword) {
    // Covers digits only, letters only, mixed, symbols, a repeated digit, multibyte non-ASCII text
    // and a short input. Each one must come out as hex and must not contain the plaintext.
    const char* passwords[] = {"123456", "abcdef", "a1b2c3", "Pa$$w0rd", "88888888", "密码口令", "zzz"};
    for (const char* p : passwords) {
        const auto e = encodePassword(p, "installation-key");
        const std::string s = asString(e);
        for (char c : s) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << p;
        EXPECT_EQ(s.find(p), std::string::npos) << p;
        EXPECT_NE(s, std::string(p));
    }
}

TEST(PasswordEncoding, EmptyPasswordGivesAnEmptyField) {
    EXPECT_EQ(asString(encodePassword("", "k")), std::string(16, '\0'));
}

TEST(PasswordEncoding, ProcessKeyDefaultsAndCanBeSet) {
    setPasswordKey({});
    EXPECT_EQ(passwordKey(), QByteArray(kDefaultPasswordKey));
    EXPECT_EQ(asString(encodePassword("secret")), asString(encodePassword("secret", kDefaultPasswordKey)));
    setPasswordKey("site-key");
    EXPECT_EQ(asString(encodePassword("secret")), asString(encodePassword("secret", "site-key")));
    // Sixteen bytes, the same width that encodePasswordInto fills using the key set just above.
    char field[16];
    encodePasswordInto(field, "secret");
    const auto expected = encodePassword("secret", "site-key");
    EXPECT_TRUE(encodedPasswordEquals(field, expected.data()));
    const auto other = encodePassword("secreT", "site-key");
    // A change in the case of a single letter must already make the comparison fail.
    EXPECT_FALSE(encodedPasswordEquals(field, other.data()));
    setPasswordKey({});
}

}  // namespace
}  // namespace pravex
