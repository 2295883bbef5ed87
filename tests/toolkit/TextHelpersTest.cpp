// Field splitting, padding and the small checks of TToolKit.
#include <gtest/gtest.h>

#include "data/toolkit/ToolKit.h"

using pravex::TToolKit;

// Fields are counted from zero; two separators in a row give an empty field, and any index past
// the last field gives empty text. A negative index behaves like zero, as the {-1, "a"} row
// expects.
TEST(GetField, CountsFromZeroAndHandlesGaps) {
    const QString text = QStringLiteral("a;b;;d");
    const struct {
        int n;
        const char* field;
    } rows[] = {{0, "a"}, {1, "b"}, {2, ""}, {3, "d"}, {4, ""}, {9, ""}, {-1, "a"}};
    // Streaming r.n names the failing row in the test output.
    for (const auto& r : rows) EXPECT_EQ(TToolKit::GetField(text, r.n, u";"), QString::fromLatin1(r.field)) << r.n;
    EXPECT_EQ(TToolKit::GetField(QStringLiteral("x&y"), 1, u"&"), QStringLiteral("y"));
    EXPECT_EQ(TToolKit::GetField(QStringLiteral("no separator"), 0, u"|"), QStringLiteral("no separator"));
    // Text without the separator is one field at index 0, so index 1 is already past the end.
    EXPECT_EQ(TToolKit::GetField(QStringLiteral("no separator"), 1, u"|"), QString());
    EXPECT_EQ(TToolKit::GetField(QString(), 0, u";"), QString());
    // Multi-character separators split the same way.
    EXPECT_EQ(TToolKit::GetField(QStringLiteral("a][b][c"), 2, u"]["), QStringLiteral("c"));
}

// PopField returns the text before the first separator and removes both that text and the
// separator from its argument. The last field leaves the argument empty, and popping empty text
// returns empty text.
TEST(PopField, SplitsOffTheFirstField) {
    QString text = QStringLiteral("F1;郑州;x");
    EXPECT_EQ(TToolKit::PopField(text, u";"), QStringLiteral("F1"));
    EXPECT_EQ(text, QStringLiteral("郑州;x"));
    EXPECT_EQ(TToolKit::PopField(text, u";"), QStringLiteral("郑州"));
    EXPECT_EQ(TToolKit::PopField(text, u";"), QStringLiteral("x"));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(TToolKit::PopField(text, u";"), QString());
}

TEST(TextHelpers, CountReplacePad) {
    // Matches are counted from every start position, so "aa" in "aaaa" is found at 0, 1 and 2,
    // giving 3. An empty needle counts as 0.
    EXPECT_EQ(TToolKit::CountOf(u"aa", u"aaaa"), 3);  // overlapping
    EXPECT_EQ(TToolKit::CountOf(u"&", u"a&b&c"), 2);
    EXPECT_EQ(TToolKit::CountOf(u"", u"abc"), 0);
    // The search resumes after the inserted text, so the new ".." is not replaced again. In "aaa"
    // only the first "aa" is replaced, which leaves "ba". An empty pattern leaves the text
    // unchanged.
    EXPECT_EQ(TToolKit::ReplaceAll(QStringLiteral("a.b.c"), u".", u".."), QStringLiteral("a..b..c"));  // no rescan
    EXPECT_EQ(TToolKit::ReplaceAll(QStringLiteral("aaa"), u"aa", u"b"), QStringLiteral("ba"));
    EXPECT_EQ(TToolKit::ReplaceAll(QStringLiteral("abc"), u"", u"x"), QStringLiteral("abc"));
    EXPECT_EQ(TToolKit::PadLeft(QStringLiteral("7"), QStringLiteral("0"), 3), QStringLiteral("007"));
    // Text longer than the width is cut to its first width characters: "12345" at width 3 gives
    // "123". An empty fill pads with blanks.
    EXPECT_EQ(TToolKit::PadLeft(QStringLiteral("12345"), QStringLiteral("0"), 3), QStringLiteral("123"));
    EXPECT_EQ(TToolKit::PadLeft(QStringLiteral("ab"), QString(), 4), QStringLiteral("  ab"));
}

// Index 0 returns the last item and index 1 the items before it, joined by the separator. Blanks
// also separate items, and double quotes keep a blank inside one item and are dropped: "\"a b\",c
// d" gives "a b,c" as the rest. Index 2, a missing rest and empty text all give empty text.
TEST(SplitLast, LastItemAndTheRest) {
    EXPECT_EQ(TToolKit::SplitLast(QStringLiteral("a,b,c"), u',', 0), QStringLiteral("c"));
    EXPECT_EQ(TToolKit::SplitLast(QStringLiteral("a,b,c"), u',', 1), QStringLiteral("a,b"));
    EXPECT_EQ(TToolKit::SplitLast(QStringLiteral("a b,c"), u',', 0), QStringLiteral("c"));
    EXPECT_EQ(TToolKit::SplitLast(QStringLiteral("a b,c"), u',', 1), QStringLiteral("a,b"));  // blanks split too
    EXPECT_EQ(TToolKit::SplitLast(QStringLiteral("\"a b\",c d"), u',', 1), QStringLiteral("a b,c"));
    EXPECT_EQ(TToolKit::SplitLast(QStringLiteral("a,"), u',', 0), QString());  // trailing empty item
    EXPECT_EQ(TToolKit::SplitLast(QStringLiteral("only"), u',', 1), QString());
    EXPECT_EQ(TToolKit::SplitLast(QString(), u',', 0), QString());
    EXPECT_EQ(TToolKit::SplitLast(QStringLiteral("a,b"), u',', 2), QString());
}

// The rows expect the letters before the digits. A single letter gets a leading '0' ("a2101" gives
// "0a"), two letters are kept as they are, and text with no digit part, or empty text, gives empty
// text.
TEST(ProductCode, ByCodeLength) {
    const struct {
        const char* code;
        const char* product;
    } rows[] = {{"a2101", "0a"},  {"SR101", "SR"}, {"IF2101", "IF"}, {"m2105", "0m"}, {"ZC2105", "ZC"},
                {"sc2112", "sc"}, {"abc", ""},     {"", ""},         {"T2203", "0T"}, {"ni2101", "ni"}};
    for (const auto& r : rows)
        EXPECT_EQ(TToolKit::GetProductCode(QString::fromLatin1(r.code)), QString::fromLatin1(r.product)) << r.code;
    // A combination code here has the form "SP " followed by legs joined by '&'; a single contract
    // is not one.
    EXPECT_TRUE(TToolKit::IsCombinationCode(u"SP m2101&m2105"));
    EXPECT_FALSE(TToolKit::IsCombinationCode(u"m2101"));
}

// The rows expect level 1 for anything shorter than six characters, even "Ab1!x" with four kinds
// of character. At six or more characters, one kind gives 1, two kinds give 2, and three or more
// give 3. Upper- and lower-case letters count as separate kinds. Chinese characters count as a
// kind of their own, so "密码abc12" reaches 3.
TEST(PasswordLevel, LengthAndCharacterClasses) {
    const struct {
        const char16_t* pw;
        int level;
    } rows[] = {{u"Ab1!x", 1},  {u"", 1},       {u"123456", 1}, {u"abcdef", 1},       {u"abc123", 2},   {u"ABCdef", 2},
                {u"abc!@#", 2}, {u"Abc123", 3}, {u"Ab1!xy", 3}, {u"密码密码密码", 1}, {u"密码abc12", 3}};
    for (const auto& r : rows)
        EXPECT_EQ(TToolKit::GetPassWordLevel(r.pw), r.level) << QString::fromUtf16(r.pw).toStdString();
}

// Plain dotted IPv4 is accepted. The rows allow at most eight groups, and at most six groups
// before an IPv4 tail. They refuse groups longer than four hex digits, non-hex digits, a trailing
// "::", an IPv4 octet above 255, and empty octets.
TEST(IPv6Address, Rules) {
    const struct {
        const char* text;
        bool ok;
    } rows[] = {
        {"::1", true},
        {"fe80::1:2", true},
        {"2001:0DB8:85a3:0000:0000:8A2E:0370:7334", true},
        {"::ffff:192.168.1.1", true},
        {"1.2.3.4", true},
        {"1:2:3:4:5:6:7:8:9", false},      // nine parts
        {"1:2:3:4:5:6:7:1.2.3.4", false},  // IPv4 tail allows at most seven parts
        {"1:2:3:4:5:6:1.2.3.4", true},
        {"12345::1", false},
        {"::g", false},
        {"fe80::", false},
        {"1.2.3.", false},
        {"::1.2.3.256", false},
        {"::1..2.3", false},
        {"localhost", false},
        {"", false},
    };
    for (const auto& r : rows) EXPECT_EQ(TToolKit::IsIPv6Address(QString::fromLatin1(r.text)), r.ok) << r.text;
}

TEST(TextHelpers, CurrencyAndSmallConversions) {
    // Mode 0 maps a currency name to its code and mode 1 maps a code to its name. An unknown code
    // or an unknown mode returns the third argument.
    EXPECT_EQ(TToolKit::CurrencyCode(QStringLiteral("人民币"), 0), QStringLiteral("0"));
    EXPECT_EQ(TToolKit::CurrencyCode(QStringLiteral("美元"), 0), QStringLiteral("1"));
    EXPECT_EQ(TToolKit::CurrencyCode(QStringLiteral("1"), 1), QStringLiteral("美元"));
    EXPECT_EQ(TToolKit::CurrencyCode(QStringLiteral("2"), 1, QStringLiteral("keep")), QStringLiteral("keep"));
    EXPECT_EQ(TToolKit::CurrencyCode(QStringLiteral("0"), 2, QStringLiteral("keep")), QStringLiteral("keep"));
    // Both sides are trimmed before comparing, and the comparison is case-sensitive.
    EXPECT_TRUE(TToolKit::SameAsEither(u" a ", u"b", u"a "));
    EXPECT_FALSE(TToolKit::SameAsEither(u"A", u"a", u"b"));
    // Empty text gives a null QChar, and a null QChar turns back into empty text.
    EXPECT_EQ(TToolKit::FirstChar(u""), QChar());
    EXPECT_EQ(TToolKit::FirstChar(u"xy"), QChar(u'x'));
    EXPECT_EQ(TToolKit::CharToText(QChar()), QString());
    EXPECT_TRUE(TToolKit::IsDigitChar(u'7'));
    EXPECT_FALSE(TToolKit::IsDigitChar(u'a'));
    char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    TToolKit::ZeroFill(block, sizeof block);
    for (char c : block) EXPECT_EQ(c, 0);
}

// Without a scrollbar, a list that is not wider than text + 5 becomes text + 17 (100 gives 117).
// With a scrollbar the limit is text + 25 and the result text + 28 (100 gives 128). A width past
// the limit is kept, and the result is never narrower than the box (120).
TEST(TextHelpers, DropDownWidth) {
    const struct {
        int text, list, box;
        bool scrolls;
        int width;
    } rows[] = {
        {100, 105, 80, false, 117},  // not wider than text + 5: widened
        {100, 106, 80, false, 106},  // wide enough: kept
        {100, 125, 80, true, 128},  {100, 126, 80, true, 126},
        {50, 40, 120, false, 120},  // never narrower than the box
    };
    for (const auto& r : rows)
        EXPECT_EQ(TToolKit::FitDropDownWidth(r.text, r.list, r.box, r.scrolls), r.width) << r.text << " " << r.list;
}
