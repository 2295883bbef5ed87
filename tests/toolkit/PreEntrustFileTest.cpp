// Parked-order file helpers: read by number, remove, append.
#include <gtest/gtest.h>

#include "base/Gbk.h"
#include "data/toolkit/BusinessToolKit.h"
#include "support/TempHome.h"

using namespace pravex;

namespace {

// The path is relative to the temp home and sits in a subdirectory.
const char kFile[] = "acct/PreEntrust.ini";

// Six CRLF-ended GBK lines, fields split by ';', with the order number first. The first and fifth
// lines share a number, and the third has a one-character trading code. The fourth has x in field
// 12. The last is a combination that ends after field 11.
QByteArray sampleFile() {
    return toGbk(
        u"20240105093000123;rb2405;1;2;3512;5;0;09:30:00;;;A1;0;\r\n"
        u"20240105093100456;m2405&m2409;2;1;-12;3;1;09:31:00;10;-10;Z9;0;7;套利组合;1;2;F2;1;\r\n"
        u"20240105093200789;IF2401;1;1;3500.2;1;0;09:32:00;;;1;0;\r\n"
        u"20240105093300000;m2405&m2409;1;1;0;1;0;09:33:00;;;;0;x;y;1;2;;;\r\n"
        u"20240105093000123;dup;1;1;1;1;0;09:34:00;;;;0;\r\n"
        u"20240105093500000;y2405&p2405;1;1;8;2;0;09:35:00;;;AB;0;\r\n");
}

}  // namespace

// The number given is the duplicated one, so this also shows which of the two lines is read. For
// this plain line, valid and orderSource both come out as 1.
TEST(PreEntrustFile, ReadsASingleOrder) {
    test::TempHome home;
    home.write(kFile, sampleFile());
    PreEntrustOrder o;
    ASSERT_TRUE(TBusinessToolKit::ReadPreEntrust(home.file(kFile), QStringLiteral("20240105093000123"), o));
    EXPECT_FALSE(o.combination);
    EXPECT_EQ(o.contractCode, QStringLiteral("rb2405"));  // the first line with the number wins
    EXPECT_EQ(o.direction, QStringLiteral("1"));
    EXPECT_EQ(o.offset, QStringLiteral("2"));
    EXPECT_EQ(o.price, QStringLiteral("3512"));
    EXPECT_EQ(o.volume, QStringLiteral("5"));
    EXPECT_EQ(o.hedge, QStringLiteral("0"));
    EXPECT_EQ(o.tradingCode, QStringLiteral("A1"));
    EXPECT_EQ(o.valid, 1);
    EXPECT_EQ(o.orderSource, 1);

    // A trading code shorter than two characters counts as empty.
    ASSERT_TRUE(TBusinessToolKit::ReadPreEntrust(home.file(kFile), QStringLiteral("20240105093200789"), o));
    EXPECT_EQ(o.tradingCode, QString());
    // The price is kept as the text from the file, not reformatted.
    EXPECT_EQ(o.price, QStringLiteral("3500.2"));
}

// The contract m2405&m2409 is split at '&' into two legs, and fields 8 and 9 give the limits.
// Fields 12, 14 and 15 are read as integers, the others as text.
TEST(PreEntrustFile, ReadsACombinationOrder) {
    test::TempHome home;
    home.write(kFile, sampleFile());
    PreEntrustOrder o;
    ASSERT_TRUE(TBusinessToolKit::ReadPreEntrust(home.file(kFile), QStringLiteral("20240105093100456"), o));
    EXPECT_TRUE(o.combination);
    EXPECT_EQ(o.leg1, QStringLiteral("m2405"));
    EXPECT_EQ(o.leg2, QStringLiteral("m2409"));
    EXPECT_EQ(o.upLimit, QStringLiteral("10"));
    EXPECT_EQ(o.downLimit, QStringLiteral("-10"));
    EXPECT_EQ(o.field12, 7);
    EXPECT_EQ(o.field13, QStringLiteral("套利组合"));
    EXPECT_EQ(o.field14, 1);
    EXPECT_EQ(o.field15, 2);
    EXPECT_EQ(o.field16, QStringLiteral("F2"));
    EXPECT_EQ(o.field17, QStringLiteral("1"));
}

// The missing extra fields keep their zero or empty defaults; they do not fail the read.
TEST(PreEntrustFile, CombinationWithoutExtraFieldsStaysReadable) {
    test::TempHome home;
    home.write(kFile, sampleFile());
    PreEntrustOrder o;
    ASSERT_TRUE(TBusinessToolKit::ReadPreEntrust(home.file(kFile), QStringLiteral("20240105093500000"), o));
    EXPECT_TRUE(o.combination);
    EXPECT_EQ(o.leg2, QStringLiteral("p2405"));
    EXPECT_EQ(o.field12, 0);
    EXPECT_EQ(o.field15, 0);
    EXPECT_EQ(o.field13, QString());
}

// Each read fails: the file is missing, the number is unknown or empty, or field 12 is not an
// integer. o.valid is 0 afterwards.
TEST(PreEntrustFile, FailsOnMissingFileIdOrBadNumber) {
    test::TempHome home;
    PreEntrustOrder o;
    EXPECT_FALSE(TBusinessToolKit::ReadPreEntrust(home.file(kFile), QStringLiteral("1"), o));
    home.write(kFile, sampleFile());
    EXPECT_FALSE(TBusinessToolKit::ReadPreEntrust(home.file(kFile), QStringLiteral("nope"), o));
    EXPECT_FALSE(TBusinessToolKit::ReadPreEntrust(home.file(kFile), QString(), o));
    EXPECT_FALSE(
        TBusinessToolKit::ReadPreEntrust(home.file(kFile), QStringLiteral("20240105093300000"), o));  // field 12 "x"
    EXPECT_EQ(o.valid, 0);
}

// Only the first line with the number is removed. rb2405 goes, the later dup line with the same
// number stays, and five CRLF-ended lines remain.
TEST(PreEntrustFile, RemoveDropsTheFirstMatchingLineOnly) {
    test::TempHome home;
    home.write(kFile, sampleFile());
    const QString file = home.file(kFile);
    EXPECT_TRUE(TBusinessToolKit::RemovePreEntrust(file, QStringLiteral("20240105093000123"), QStringLiteral("-1")));
    const QByteArray after = home.read(kFile);
    EXPECT_FALSE(after.contains("rb2405"));
    EXPECT_TRUE(after.contains("dup"));
    EXPECT_TRUE(after.startsWith("20240105093100456;"));
    EXPECT_TRUE(after.endsWith("\r\n"));
    EXPECT_EQ(after.count("\r\n"), 5);
    EXPECT_TRUE(after.contains(toGbk(u"套利组合")));  // other lines kept byte for byte

    // An unknown number returns false and leaves the file byte for byte unchanged. A missing file
    // also returns false.
    EXPECT_FALSE(TBusinessToolKit::RemovePreEntrust(file, QStringLiteral("nope")));
    EXPECT_EQ(home.read(kFile), after);
    EXPECT_FALSE(TBusinessToolKit::RemovePreEntrust(home.file(QStringLiteral("acct/none.ini")), QStringLiteral("1")));
}

TEST(PreEntrustFile, AppendCreatesAndKeepsLinesApart) {
    test::TempHome home;
    const QString file = home.file(QStringLiteral("new/dir/PreEntrust.ini"));
    // AppendLine creates the missing directories and the file, writes the text as GBK and ends
    // each line with CRLF.
    ASSERT_TRUE(TBusinessToolKit::AppendLine(QStringLiteral("1;郑州;"), file));
    ASSERT_TRUE(TBusinessToolKit::AppendLine(QStringLiteral("2;b;"), file));
    EXPECT_EQ(home.read(QStringLiteral("new/dir/PreEntrust.ini")), toGbk(u"1;郑州;\r\n2;b;\r\n"));

    // The existing file has no final line break, so one is added before the new line to keep the
    // lines apart.
    home.write(QStringLiteral("open.ini"), "no break at end");
    ASSERT_TRUE(TBusinessToolKit::AppendLine(QStringLiteral("next"), home.file(QStringLiteral("open.ini"))));
    EXPECT_EQ(home.read(QStringLiteral("open.ini")), QByteArray("no break at end\r\nnext\r\n"));

    PreEntrustOrder o;
    // A line added by AppendLine can be read back by ReadPreEntrust using its order number.
    ASSERT_TRUE(TBusinessToolKit::AppendLine(QStringLiteral("77;c1;2;1;1;1;0;10:00:00;;;AB;0;"), file));
    ASSERT_TRUE(TBusinessToolKit::ReadPreEntrust(file, QStringLiteral("77"), o));
    EXPECT_EQ(o.contractCode, QStringLiteral("c1"));
}
