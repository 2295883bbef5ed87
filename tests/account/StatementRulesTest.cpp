// The statement's date ranges, file names, query guard, window rules and the
// monitoring-centre form.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "account/CfmmcForm.h"
#include "account/QueryBillLogic.h"
#include "account/StatementRules.h"
#include "base/Gbk.h"

using namespace pravex;
using namespace pravex::account;

// A daily range is the day itself with mode 0, even though mode 2 is passed. A monthly range runs
// from the first to the last day of the month and keeps the given mode. February has 29 days in
// 2024 and 2000 but 28 in 2100, which is divisible by 100 but not by 400.
TEST(StatementRules, DateRangeOfDailyAndMonthlyQueries) {
    struct Case {
        QDate date;
        StatementKind kind;
        int mode;
        StatementRange expected;
    } cases[] = {
        {QDate(2026, 1, 5), StatementKind::Daily, 2, {20260105, 20260105, 0}},
        {QDate(2024, 2, 10), StatementKind::Monthly, 2, {20240201, 20240229, 2}},  // leap year
        {QDate(2026, 2, 28), StatementKind::Monthly, 2, {20260201, 20260228, 2}},
        {QDate(2100, 2, 1), StatementKind::Monthly, 0, {21000201, 21000228, 0}},   // no leap day in 2100
        {QDate(2000, 2, 1), StatementKind::Monthly, 2, {20000201, 20000229, 2}},
        {QDate(2026, 4, 30), StatementKind::Monthly, 2, {20260401, 20260430, 2}},
        {QDate(2025, 12, 31), StatementKind::Monthly, 2, {20251201, 20251231, 2}},
    };
    for (const Case& c : cases) {
        const StatementRange r = StatementRangeFor(c.date, c.kind, c.mode);
        EXPECT_EQ(r.begin, c.expected.begin) << c.date.toString().toStdString();
        EXPECT_EQ(r.end, c.expected.end) << c.date.toString().toStdString();
        EXPECT_EQ(r.mode, c.expected.mode) << c.date.toString().toStdString();
    }
}

// ".txt" is added unless the file name already ends in it, in any letter case. "bill.txt.bak"
// still gets ".txt", and ".txt" in a folder name does not count.
TEST(StatementRules, SaveAsNames) {
    struct Case {
        QString chosen, written;
    } cases[] = {
        {"/tmp/20260105日帐单", "/tmp/20260105日帐单.txt"},
        {"/tmp/20260105日帐单.txt", "/tmp/20260105日帐单.txt"},
        {"/tmp/bill.TXT", "/tmp/bill.TXT"},
        {"/tmp/bill.txt.bak", "/tmp/bill.txt.bak.txt"},
        {"/tmp/a.txt/bill", "/tmp/a.txt/bill.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatementFileName(c.chosen), c.written) << c.chosen.toStdString();

    // The translator swaps only the daily word. An empty translator keeps the Chinese word, after
    // yyyymmdd for a day or yyyymm for a month.
    auto english = [](const QString& w) { return w == QStringLiteral("日帐单") ? QStringLiteral("DailyBill") : w; };
    EXPECT_EQ(ProposedStatementName(QDate(2026, 1, 5), StatementKind::Daily, {}), QStringLiteral("20260105日帐单"));
    EXPECT_EQ(ProposedStatementName(QDate(2026, 1, 5), StatementKind::Monthly, {}), QStringLiteral("202601月帐单"));
    EXPECT_EQ(ProposedStatementName(QDate(2026, 1, 5), StatementKind::Daily, english), QStringLiteral("20260105DailyBill"));
}

// The guard allows one query per 5000 ms, counted from the last allowed query. At 4999 ms it
// refuses, and at 5000 ms it allows again.
TEST(StatementRules, QueryGuardCountsMonotonicTime) {
    qint64 now = 1'000'000;
    QueryGuard guard([&] { return now; });
    EXPECT_TRUE(guard.Allow());
    now += 4999;
    EXPECT_FALSE(guard.Allow());  // a refusal does not restart the interval
    now += 1;
    EXPECT_TRUE(guard.Allow());
    now += 100;
    EXPECT_FALSE(guard.Allow());
}

namespace {

// Every port of the window is counted. Each query is written as "begin-end mode kind currency",
// and the guard reads its time from `now`.
struct WindowPorts {
    bool connected = true;
    int confirms = 0, afterLogins = 0, newQueries = 0;
    QStringList queries;
    qint64 now = 0;
    std::unique_ptr<TQueryBillLogic> make(int monthlyMode = 2) {
        TQueryBillLogic::Ports p;
        p.connected = [this] { return connected; };
        // The comma operator counts the confirm first and then returns 0.
        p.confirm = [this] { return ++confirms, 0; };
        p.afterLogin = [this] { ++afterLogins; };
        p.newQuery = [this] { ++newQueries; };
        p.monthlyMode = monthlyMode;
        p.query = [this](const StatementRange& r, StatementKind k, char currency) {
            queries << QStringLiteral("%1-%2 %3 %4 %5")
                           .arg(r.begin)
                           .arg(r.end)
                           .arg(r.mode)
                           .arg(k == StatementKind::Monthly ? "M" : "D")
                           .arg(QChar::fromLatin1(currency));
            return 0;
        };
        return std::make_unique<TQueryBillLogic>(p, QueryGuard([this] { return now; }));
    }
};

}  // namespace

// One logic and one clock run through the steps in order, with `now` at 0, 0, 4000, 5000, 10000
// and 15000 ms. A missing currency is refused before anything is sent. 2026-01-07 is after the
// given today, 2026-01-06. Only the two Sent steps reach the query port and newQuery.
TEST(QueryBillLogic, QueryChecksInOrder) {
    WindowPorts w;
    auto logic = w.make();
    using R = TQueryBillLogic::QueryResult;
    const QDate today(2026, 1, 6);
    struct Step {
        const char* what;
        TQueryBillLogic::QueryInput in;
        bool connected;
        qint64 advanceMs;
        R expected;
    } steps[] = {
        {"no currency", {QDate(2026, 1, 5), today, StatementKind::Daily, -1}, true, 0, R::NoCurrency},
        {"daily", {QDate(2026, 1, 5), today, StatementKind::Daily, 0}, true, 0, R::Sent},
        {"too fast", {QDate(2026, 1, 5), today, StatementKind::Daily, 0}, true, 4000, R::TooFast},
        {"disconnected", {QDate(2026, 1, 5), today, StatementKind::Daily, 0}, false, 1000, R::Disconnected},
        {"after today", {QDate(2026, 1, 7), today, StatementKind::Daily, 0}, true, 5000, R::FutureDate},
        {"monthly in dollars", {QDate(2024, 2, 3), today, StatementKind::Monthly, 1}, true, 5000, R::Sent},
    };
    for (const Step& s : steps) {
        w.connected = s.connected;
        w.now += s.advanceMs;
        EXPECT_EQ(logic->Query(s.in), s.expected) << s.what;
    }
    // The daily query carries mode 0. The monthly one carries mode 2 from make(), and currency
    // index 1 becomes '1'.
    EXPECT_EQ(w.queries, QStringList({"20260105-20260105 0 D 0", "20240201-20240229 2 M 1"}));
    EXPECT_EQ(w.newQueries, 2);
}

TEST(QueryBillLogic, ConfirmSaveAndCloseOnce) {
    WindowPorts w;
    auto logic = w.make();
    using C = TQueryBillLogic::ConfirmResult;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("bill.txt"));
    // With nothing loaded there is nothing to confirm, and SaveTo fails without creating the file.
    EXPECT_EQ(logic->Confirm(), C::NothingToConfirm);
    EXPECT_FALSE(logic->SaveTo(target));
    EXPECT_FALSE(QFile::exists(target));

    // Load takes GBK bytes and Text gives them back decoded.
    const QByteArray gbk = toGbk(QStringLiteral("交易结算单\r\n客户权益：100.00\r\n"));
    logic->Load(gbk);
    EXPECT_EQ(logic->Text(), QStringLiteral("交易结算单\r\n客户权益：100.00\r\n"));
    w.connected = false;
    // While disconnected, Confirm does not reach the confirm port, so `confirms` counts only the
    // later call.
    EXPECT_EQ(logic->Confirm(), C::Disconnected);
    w.connected = true;
    EXPECT_EQ(logic->Confirm(), C::Sent);
    EXPECT_EQ(w.confirms, 1);

    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(logic->SaveTo(target));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved file holds the loaded GBK bytes unchanged, and saving leaves the current directory
    // as it was.
    EXPECT_EQ(saved.readAll(), gbk);
    EXPECT_EQ(QDir::currentPath(), cwd);

    logic->Closed();
    logic->Closed();
    // Closing twice reaches afterLogin only once.
    EXPECT_EQ(w.afterLogins, 1);
}

// The form survives every character a key may hold: decoding it as a form
// reader does gives back the values.
TEST(CfmmcForm, ValuesSurviveFormDecoding) {
    // The decoder splits on '&' and on the first '=', turns '+' into a space and then
    // percent-decodes. A key value survives only if the form encodes '&', '=', '+' and '%' inside
    // it.
    auto decode = [](const QByteArray& form) {
        QMap<QString, QString> out;
        for (const QByteArray& pair : form.split('&')) {
            const int eq = pair.indexOf('=');
            QByteArray value = pair.mid(eq + 1);
            value.replace('+', ' ');
            out.insert(QString::fromLatin1(pair.left(eq)), QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
        }
        return out;
    };
    // Each key mixes the characters that the form syntax gives meaning to.
    const QString keys[] = {"plainKEY123", "a&b=c", "1+1 = 2", "100%", "%2B&%26", "k==&&++%%"};
    for (const QString& secret : keys) {
        CfmmcKey key{QStringLiteral("0001&x"), 42, secret};
        // The user id " 100002 " comes back trimmed, and the form has seven fields.
        const QByteArray form = CfmmcFormData(key, QStringLiteral(" 100002 "));
        const auto values = decode(form);
        EXPECT_EQ(values.size(), 7) << form.toStdString();
        EXPECT_EQ(values.value("passwd"), secret) << form.toStdString();
        EXPECT_EQ(values.value("companyID"), QStringLiteral("0001&x"));
        EXPECT_EQ(values.value("userid"), QStringLiteral("100002"));
        EXPECT_EQ(values.value("keyid"), QStringLiteral("42"));
        EXPECT_EQ(values.value("pcompinfo"), QStringLiteral("PX"));
        EXPECT_EQ(values.value("productinfo"), QStringLiteral("PX"));
        EXPECT_EQ(values.value("productversion"), QStringLiteral("V5.0.0"));
        // The host is given, the scheme is https, the path is /loginByKey.do, and the query
        // carries the same form.
        const QUrl url = CfmmcLoginUrl(QStringLiteral("investorservice.example"), form);
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        EXPECT_EQ(url.path(), QStringLiteral("/loginByKey.do"));
        EXPECT_EQ(decode(url.query(QUrl::FullyEncoded).toLatin1()).value("passwd"), secret);
    }
    CfmmcKey key{QStringLiteral("0001"), 1, QStringLiteral("secret")};
    EXPECT_TRUE(key.Usable());
    // After Clear the key is no longer usable, and a key with an empty company is not usable
    // either.
    key.Clear();
    EXPECT_FALSE(key.Usable());
    EXPECT_FALSE((CfmmcKey{QString(), 1, QStringLiteral("k")}.Usable()));
}

TEST(CfmmcForm, AutomaticOpeningOncePerDay) {
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("ShowCfmmcBill.ini"));
    const QDate today = QDate::currentDate();
    // With no marker file the automatic opening is due. Once marked it is not due again that day,
    // but it is due the next day.
    EXPECT_TRUE(CfmmcAutoOpenDue(marker, today));  // never opened
    ASSERT_TRUE(MarkCfmmcOpened(marker));
    EXPECT_FALSE(CfmmcAutoOpenDue(marker, today));
    EXPECT_TRUE(CfmmcAutoOpenDue(marker, today.addDays(1)));
    // A marker with content from an old version is emptied.
    QFile f(marker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    // Marking rewrites the marker as an empty file.
    ASSERT_TRUE(MarkCfmmcOpened(marker));
    EXPECT_EQ(QFileInfo(marker).size(), 0);
}
