// Money, price, volume, date and risk-ratio texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/NumberFormat.h"
#include "data/toolkit/ToolKit.h"

using pravex::TBusinessToolKit;
using pravex::TextBuf;
using pravex::TToolKit;

// Each row goes through both the QString formatter and the TextBuf form, and both must give the
// same text.
TEST(FormatMoney, GroupsRoundsAndSigns) {
    const struct {
        double x;
        const char* text;
    } rows[] = {
        {-1234567.891, "-1,234,567.89"},
        {-0.000001, "0.00"},
        {0, "0.00"},
        {1, "1.00"},
        {999.995, "1,000.00"},
        {123456.5, "123,456.50"},
        {0.125, "0.13"},
        {2.675, "2.68"},
        {100, "100.00"},
        {1000, "1,000.00"},
        {-0.004, "-0.00"},
        {1e17, "100,000,000,000,000,000.00"},
    };
    // Note the 2.675 row: the nearest double lies just below 2.675, yet the expected text is 2.68.
    // 999.995 also carries into a new group, giving 1,000.00.
    for (const auto& r : rows) {
        EXPECT_EQ(TToolKit::FormatMoney(r.x), QString::fromLatin1(r.text)) << r.x;
        TextBuf buf;
        TToolKit::FormatMoneyTo(buf, r.x);
        EXPECT_EQ(buf.view(), r.text) << r.x;
    }
    // Out-of-range values still give a text, never a broken buffer.
    EXPECT_EQ(TToolKit::FormatMoney(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
    EXPECT_EQ(TToolKit::FormatMoney(1e300), QStringLiteral("1E300"));
}

// Commas go in every three digits counted from the right. A leading minus is not counted as a
// digit, and empty input gives an empty string.
TEST(FormatMoney, InsertThousandsGroupsFromTheRight) {
    EXPECT_EQ(TToolKit::InsertThousands(u"1234567"), QStringLiteral("1,234,567"));
    EXPECT_EQ(TToolKit::InsertThousands(u"-123456"), QStringLiteral("-123,456"));
    EXPECT_EQ(TToolKit::InsertThousands(u"12"), QStringLiteral("12"));
    EXPECT_EQ(TToolKit::InsertThousands(u""), QString());
}

// ParseMoney undoes the grouping, so each formatted value parses back to the same double. It also
// trims spaces and accepts a missing integer part, as in .5.
TEST(ParseMoney, ReadsWhatFormatMoneyWrites) {
    for (double x : {-1234567.89, 0.0, 1.5, 1e12 + 0.25, -0.01})
        EXPECT_DOUBLE_EQ(TToolKit::ParseMoney(TToolKit::FormatMoney(x)), x);
    EXPECT_DOUBLE_EQ(TToolKit::ParseMoney(u" 1,000.5 "), 1000.5);
    EXPECT_DOUBLE_EQ(TToolKit::ParseMoney(u".5"), 0.5);
}

// A decimal point is required, so 1000 throws. So do two points, a comma after the point, and any
// non-digit.
TEST(ParseMoney, RejectsTextsWithoutPointOrNumber) {
    for (const char16_t* bad : {u"1000", u"", u".", u"abc.5", u"1.2.3", u"1.5,0", u"12元.5", u"nan.0"})
        EXPECT_THROW(TToolKit::ParseMoney(bad), std::invalid_argument) << QString::fromUtf16(bad).toStdString();
}

// In these rows one 零 stands for a run of zero digits inside the amount, as in 壹亿零壹万元整 for
// 100010000. 整 closes amounts with no 分. For 1.05, 零 marks the missing 角. An amount below half a 分
// gives just 零.
TEST(MoneyToChinese, ExamplesAndEdges) {
    const struct {
        double x;
        const char16_t* text;
    } rows[] = {
        {100000, u"壹拾万元整"},
        {100010000, u"壹亿零壹万元整"},
        {105000000, u"壹亿零伍佰万元整"},
        {1.05, u"壹元零伍分"},
        {100.5, u"壹佰元零伍角整"},
        {-3, u"负叁元整"},
        {0.001, u"零"},
        {1, u"壹元整"},
        {0.5, u"伍角整"},
        {1001, u"壹仟零壹元整"},
        {100000.01, u"壹拾万元零壹分"},
        {10, u"壹拾元整"},
        {1e11, u"壹仟亿元整"},
        {0.01, u"壹分"},
        {123456789.12, u"壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
        {10000, u"壹万元整"},
        {100000000, u"壹亿元整"},
    };
    for (const auto& r : rows) EXPECT_EQ(TToolKit::MoneyToChinese(r.x), QString::fromUtf16(r.text)) << r.x;
    // Above 10^11 the amount is given in digits, without a sign.
    EXPECT_EQ(TToolKit::MoneyToChinese(-2e11), QStringLiteral("200,000,000,000.00"));
}

// With decimals -1 the number of digits is chosen automatically: at most three, trailing zeros
// dropped, and -0.0001 gives plain 0. A fixed count keeps its zeros, as in 0.20.
TEST(NumberText, PriceVolumeDateTime) {
    const struct {
        double x;
        int decimals;
        const char* text;
    } prices[] = {
        {3512.0, -1, "3512"}, {3512.5, -1, "3512.5"}, {0.1234, -1, "0.123"}, {0.0005, -1, "0.001"},
        {-2.5, -1, "-2.5"},   {-0.0001, -1, "0"},     {3512.5, 0, "3513"},   {3512.25, 1, "3512.3"},
        {0.2, 2, "0.20"},     {1e-7, 3, "0.000"},     {19.999, 2, "20.00"},
    };
    for (const auto& p : prices) {
        EXPECT_EQ(TToolKit::FormatPrice(p.x, p.decimals), QString::fromLatin1(p.text)) << p.x << " " << p.decimals;
        TextBuf buf;
        TToolKit::FormatPriceTo(buf, p.x, p.decimals);
        EXPECT_EQ(buf.view(), p.text);
    }
    // decimalsOf counts the decimal digits a value needs: 1 for 0.2, 0 for 1, 3 for 0.005.
    EXPECT_EQ(pravex::numfmt::decimalsOf(0.2), 1);
    EXPECT_EQ(pravex::numfmt::decimalsOf(1), 0);
    EXPECT_EQ(pravex::numfmt::decimalsOf(0.005), 3);
    TextBuf g;
    // formatGeneral hides the binary error in 0.1+0.2 and switches to E notation for a small value
    // such as 1.5e-6.
    pravex::numfmt::formatGeneral(g, 0.1 + 0.2);
    EXPECT_EQ(g.view(), "0.3");
    pravex::numfmt::formatGeneral(g, 1.5e-6);
    EXPECT_EQ(g.view(), "1.5E-6");

    EXPECT_EQ(TToolKit::FormatVolume(0), QStringLiteral("0"));
    EXPECT_EQ(TToolKit::FormatVolume(-120), QStringLiteral("-120"));
    TextBuf v;
    TToolKit::FormatVolumeTo(v, 1234567);
    EXPECT_EQ(v.view(), "1234567");

    EXPECT_EQ(TToolKit::FormatDateInt(20240105), QStringLiteral("2024-01-05"));
    // Dates are read as yyyymmdd with zero padding, so 105 gives 0000-01-05. A negative value
    // keeps its sign before the year.
    EXPECT_EQ(TToolKit::FormatDateInt(105), QStringLiteral("0000-01-05"));
    EXPECT_EQ(TToolKit::FormatDateInt(-20240105), QStringLiteral("-2024-01-05"));
    EXPECT_EQ(TToolKit::FormatDateInt(0), QStringLiteral("0000-00-00"));
    EXPECT_EQ(TToolKit::FormatTimeInt(93005), QStringLiteral("093005"));
    EXPECT_EQ(TToolKit::FormatTimeInt(0), QStringLiteral("000000"));

    // The time is packed as hhmmss with the milliseconds as a fraction, so 9:30:05.250 gives
    // 93005.25.
    EXPECT_DOUBLE_EQ(TToolKit::TimeToNumber(QTime(9, 30, 5, 250)), 93005.25);
    EXPECT_EQ(TToolKit::DaysOfMonth(QDate(2024, 2, 10)), 29);
    EXPECT_EQ(TToolKit::DaysOfMonth(QDate(2023, 2, 10)), 28);
    // 2100 is divisible by 100 but not by 400, so it is not a leap year.
    EXPECT_EQ(TToolKit::DaysOfMonth(QDate(2100, 2, 1)), 28);
}

// With flag true the ratio is a/b. A zero or near-zero b gives the cap 99999999.99%, even when a
// is 0, and a negative a gives 0.00%. With flag false it is b/a: b of 0 gives 0.00% first,
// otherwise an a of 0 or below gives the cap.
TEST(RiskRatio, BothModesAndZeroRules) {
    const struct {
        bool flag;
        double a, b;
        const char* text;
    } rows[] = {
        {true, 50, 200, "25.00%"},      {true, -1, 200, "0.00%"},        {true, 50, 0, "99999999.99%"},
        {true, 0, 200, "0.00%"},        {true, 0, 0, "99999999.99%"},    {true, 1e-6, 1e-6, "99999999.99%"},
        {false, 200, 50, "25.00%"},     {false, -1, 50, "99999999.99%"}, {false, 200, 0, "0.00%"},
        {false, 0, 50, "99999999.99%"}, {false, 0, 0, "0.00%"},          {false, 3, 1, "33.33%"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(TBusinessToolKit::RiskRatioText(r.flag, r.a, r.b), QString::fromLatin1(r.text))
            << r.flag << " " << r.a << " " << r.b;
        TextBuf buf;
        TBusinessToolKit::RiskRatioTextTo(buf, r.flag, r.a, r.b);
        EXPECT_EQ(buf.view(), r.text);
    }
}
