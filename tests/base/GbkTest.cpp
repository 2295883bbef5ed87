/*
 * Checks the GBK conversions and the fixed-size text fields built on them. Cases cover round
 * trips, '?' for characters GBK lacks, U+FFFD for broken input, field copies that cut on character
 * boundaries and pad with zeros, empty fields given as null, and conversions run from four threads
 * at once.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/Gbk.h"

using namespace pravex;

TEST(Gbk, RoundTripOfChineseAndAscii) {
    const QString text = QStringLiteral("委托成功 F1 ag2506 平今仓");
    const QByteArray gbk = toGbk(text);
    // "委" is 0xCE 0xAF in GBK: two bytes per Chinese character.
    EXPECT_EQ(uchar(gbk[0]), 0xCE);
    EXPECT_EQ(uchar(gbk[1]), 0xAF);
    EXPECT_EQ(fromGbk(gbk), text);
}

TEST(Gbk, UnencodableCharacterBecomesQuestionMark) {
    EXPECT_EQ(toGbk(QStringLiteral("a😀b")), QByteArray("a?b"));
}

TEST(Gbk, InvalidBytesDecodeToReplacementNotCrash) {
    const QByteArray bad("\x81", 1);  // a lead byte without its trail byte
    EXPECT_EQ(fromGbk(bad), QString(QChar(0xFFFD)));
}

struct FieldCase {
    const char* name;
    QString text;
    std::size_t capacity;
    QByteArray expected;  // bytes before the zero padding
};

TEST(Gbk, FieldCopyNeverSplitsACharacter) {
    const std::vector<FieldCase> cases = {
        {"fits", QStringLiteral("ab"), 4, "ab"},
        {"fills exactly, no terminator", QStringLiteral("abcd"), 4, "abcd"},
        {"cut ascii", QStringLiteral("abcdef"), 4, "abcd"},
        {"chinese fits", QStringLiteral("委托"), 4, toGbk(QStringLiteral("委托"))},
        {"chinese would split", QStringLiteral("a委托"), 4, toGbk(QStringLiteral("a委"))},
        {"empty", QString(), 4, ""},
        {"ascii up to a terminator", QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), 4, "ab"},
        {"chinese after the cut", QStringLiteral("abcd委托"), 4, "abcd"},
        {"chinese after a terminator", QStringLiteral("a") + QChar(0) + QStringLiteral("委"), 4, "a"},
        {"unencodable becomes ?", QStringLiteral("a\U0001F600b"), 4, "a?b"},
        {"ascii field of one byte", QStringLiteral("xy"), 1, "x"},
    };
    // Worked example: for "a委托" with capacity 4, "a" takes one byte and 委 takes two. 托 would need
    // bytes 4 and 5, so the copy stops after 3 bytes and sets the fourth to 0.
    for (const auto& c : cases) {
        // The buffer is larger than any capacity used and is filled with 'X' first. After the
        // copy, field[capacity] must still be 'X', and every byte from the end of the text up to
        // the capacity must be 0.
        char field[8];
        std::memset(field, 'X', sizeof field);
        copyTextField(field, c.capacity, c.text);
        EXPECT_EQ(QByteArray(field, qsizetype(fieldLength(field, c.capacity))), c.expected) << c.name;
        for (std::size_t i = std::size_t(c.expected.size()); i < c.capacity; ++i) EXPECT_EQ(field[i], 0) << c.name;
        EXPECT_EQ(field[c.capacity], 'X') << c.name << ": wrote past the field";
    }
}

TEST(Gbk, EmptyFieldGivenAsNullPointer) {
    // Zero-length views of empty buffers arrive as null pointers; the
    // sanitizer build checks that no library call is handed one.
    EXPECT_EQ(fieldLength(nullptr, 0), 0u);
    EXPECT_TRUE(fieldText(nullptr, 0).isEmpty());
    EXPECT_TRUE(fieldTrimmed(nullptr, 0).isEmpty());
    char field[4];
    std::memset(field, 'X', sizeof field);
    // A null source of length 0 fills the whole four-byte field with zeros.
    copyGbkField(field, sizeof field, nullptr, 0);
    EXPECT_EQ(QByteArray(field, sizeof field), QByteArray(4, '\0'));
}

TEST(Gbk, ReadsFieldWithoutTerminator) {
    struct {
        char code[4];
        char next[4];
    } rec;
    std::memcpy(rec.code, "F1ab", 4);
    // The member right after code holds other bytes. getField on the four-byte array stops at the
    // array's size and gives "F1ab".
    std::memcpy(rec.next, "zzz", 4);
    EXPECT_EQ(getField(rec.code), QStringLiteral("F1ab"));
}

TEST(Gbk, TrimmedFieldDropsBlanks) {
    char field[10] = {};
    // getField drops the blanks around the text, while fieldText keeps them.
    setField(field, QStringLiteral("  买入 "));
    EXPECT_EQ(getField(field), QStringLiteral("买入"));
    EXPECT_EQ(fieldText(field, sizeof field), QStringLiteral("  买入 "));
}

TEST(Gbk, SafeFromManyThreads) {
    const QString text = QStringLiteral("撤单成功");
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    // Four threads each run 2000 round trips, and every mismatch adds to the atomic counter, which
    // must stay 0.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i)
                if (fromGbk(toGbk(text)) != text) ++failures;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
}
