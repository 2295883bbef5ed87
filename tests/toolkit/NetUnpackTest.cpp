// Record splitting with TNetUnpack.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <cstring>

#include "data/toolkit/NetUnpack.h"

using pravex::TNetUnpack;

namespace {

// Each field is copied up to its first NUL, so the list holds the text a caller reads through
// Field(i)->data().
QList<QByteArray> fieldsOf(const TNetUnpack& u) {
    QList<QByteArray> out;
    for (int i = 0; i < u.Count(); ++i) out.append(QByteArray(u.Field(i)->data()));
    return out;
}

}  // namespace

// Unpack adds a delimiter when the record lacks a final one and reports the new length through
// len. "x,y" at length 3 becomes 4, while "x,y," stays 4. The trailing delimiter adds no empty
// last field.
TEST(NetUnpack, AppendsTheMissingDelimiterAndRaisesTheLength) {
    TNetUnpack u;
    int len = 3;
    EXPECT_EQ(u.Unpack("x,y", len), 0);
    EXPECT_EQ(len, 4);
    EXPECT_EQ(fieldsOf(u), (QList<QByteArray>{"x", "y"}));

    len = 4;
    EXPECT_EQ(u.Unpack("x,y,", len), 0);
    EXPECT_EQ(len, 4);
    EXPECT_EQ(fieldsOf(u), (QList<QByteArray>{"x", "y"}));
}

// An empty record still gives one empty field, and len rises from 0 to 1.
TEST(NetUnpack, EmptyRecordsAndEmptyFields) {
    TNetUnpack u;
    int len = 0;
    u.Unpack("", len);
    EXPECT_EQ(len, 1);
    EXPECT_EQ(fieldsOf(u), QList<QByteArray>{""});

    // rec holds a, two commas, b, a NUL and c, so a length of 6 reaches the c.
    const char rec[] = "a,,b\0c";
    len = 6;
    u.Unpack(rec, len);
    EXPECT_EQ(fieldsOf(u), (QList<QByteArray>{"a", "", "b", "c"}));  // a NUL also ends a field
    // Field gives nullptr for any index outside 0 to Count()-1.
    EXPECT_EQ(u.Field(4), nullptr);
    EXPECT_EQ(u.Field(-1), nullptr);
}

TEST(NetUnpack, DelimiterTrimAndIntegers) {
    TNetUnpack u;
    u.SetDelimiter('|');
    // Fields are trimmed of spaces. AsInteger gives 0 for text that is not wholly a number, such
    // as abc or 3x.
    const QByteArray rec = " 12 |abc| -7|\xd6\xd0\xbd\xf0 |3x";
    int len = int(rec.size());
    u.Unpack(rec.constData(), len);
    ASSERT_EQ(u.Count(), 5);
    EXPECT_EQ(u.Field(0)->AsInteger(), 12);
    EXPECT_EQ(u.Field(1)->AsInteger(), 0);
    EXPECT_EQ(u.Field(2)->AsInteger(), -7);
    EXPECT_EQ(u.Field(3)->AsString(), QStringLiteral("中金"));  // GBK, trimmed
    EXPECT_EQ(u.Field(4)->AsInteger(), 0);
    EXPECT_EQ(u.Field(0)->AsBytes(), QByteArray("12"));
}

// The buffer must hold len+1 bytes: the record plus the delimiter Unpack may add. Each size is
// split at its middle comma into two fields whose lengths plus the comma add up to size.
TEST(NetUnpack, GrowsTheBufferOnlyWhenLengthPlusOneExceedsIt) {
    TNetUnpack u;
    ASSERT_EQ(u.BufferSize(), 512u);
    for (int size : {511, 512, 513, 2000}) {
        QByteArray rec(size, 'a');
        rec[size / 2] = ',';
        int len = size;
        ASSERT_EQ(u.Unpack(rec.constData(), len), 0) << size;
        EXPECT_EQ(len, size + 1) << size;
        ASSERT_EQ(u.Count(), 2) << size;
        EXPECT_EQ(std::strlen(u.Field(0)->data()) + std::strlen(u.Field(1)->data()) + 1, std::size_t(size));
        EXPECT_EQ(QByteArray(u.Field(1)->data()), rec.mid(size / 2 + 1)) << size;
        EXPECT_GE(u.BufferSize(), std::size_t(size) + 1);
    }
    // Never shrinks.
    int len = 3;
    u.Unpack("a,b", len);
    EXPECT_GE(u.BufferSize(), 2001u);

    // A fresh unpacker shows the exact bound. 511+1 fits in 512 bytes, while 512+1 grows the
    // buffer to exactly 513.
    TNetUnpack fresh;
    int exact = 511;
    fresh.Unpack(QByteArray(511, 'z').constData(), exact);
    EXPECT_EQ(fresh.BufferSize(), 512u);  // 511 + 1 fits
    int over = 512;
    fresh.Unpack(QByteArray(512, 'z').constData(), over);
    EXPECT_EQ(fresh.BufferSize(), 513u);
    EXPECT_EQ(std::strlen(fresh.Field(0)->data()), 512u);
}

// A negative length or a null record returns -1. The negative case also drops the fields from the
// earlier call, leaving Count() at 0.
TEST(NetUnpack, RefusesBadArguments) {
    TNetUnpack u;
    int len = 3;
    u.Unpack("a,b", len);
    int negative = -1;
    EXPECT_EQ(u.Unpack("x", negative), -1);
    EXPECT_EQ(u.Count(), 0);
    int some = 4;
    EXPECT_EQ(u.Unpack(nullptr, some), -1);
}

// first points into u's own buffer. Unpacking it again with ';' still gives the right fields, so
// Unpack reads correctly from input that lies inside its own storage.
TEST(NetUnpack, MayReuseItsOwnFieldAsInput) {
    TNetUnpack u;
    int len = 7;
    u.Unpack("a;b,c;d", len);  // delimiter ","
    const char* first = u.Field(0)->data();
    int sub = int(std::strlen(first));
    u.SetDelimiter(';');
    u.Unpack(first, sub);
    EXPECT_EQ(fieldsOf(u), (QList<QByteArray>{"a", "b"}));
}
