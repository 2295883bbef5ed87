// Masking of the customer name shown in captions.
#include <gtest/gtest.h>

#include "config/NameMask.h"

namespace pravex {
namespace {

TEST(EncryptionName, MasksTheMiddleThird) {
    struct Case {
        const char* in;
        const char* out;
    };
    // From three characters on, the first third (rounded down) is kept, the next third is masked
    // and the rest is kept: five characters give 1 kept, 1 masked and 3 kept. One character,
    // blanks only and empty text all give a single *.
    const Case cases[] = {
        {"张", "*"},
        {"", "*"},
        {"   ", "*"},
        {"张三", "张*"},
        {"欧阳锋", "欧*锋"},
        {"司马相如甲", "司*相如甲"},
        {"爱新觉罗玄烨", "爱新**玄烨"},
        {"abcdefghi", "abc***ghi"},
        {"  张三  ", "张*"},
        {"A", "*"},
    };
    for (const auto& c : cases) EXPECT_EQ(EncryptionName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(EncryptionName, CountsCharactersNotBytesOrBlanks) {
    EXPECT_EQ(GetShowCharCount(QString::fromUtf8("张三")), 2);
    EXPECT_EQ(GetShowCharCount(QString::fromUtf8("Li Ming")), 6);
    // Blanks, tabs and control characters are not counted.
    EXPECT_EQ(GetShowCharCount(QString::fromUtf8("a\tb\x01")), 2);
    EXPECT_EQ(GetShowCharCount(QString::fromUtf8("𠀀x")), 2);  // outside the BMP: one character
    EXPECT_EQ(EncryptionName(QString::fromUtf8("𠀀𠀁")), QString::fromUtf8("𠀀*"));
}

}  // namespace
}  // namespace pravex
