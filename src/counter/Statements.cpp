/*
 * Renders a closed trading day as the text of a settlement statement, wraps already rendered days
 * in a monthly text, and cuts a statement into GBK pieces for the query answers. The helpers in
 * the anonymous namespace turn amounts, dates and flag characters into the words of each row. Both
 * render functions only read their input and join lines with "\r\n", the separator statementPieces
 * splits on again, so each text line becomes at least one piece. previousTradeDate only skips
 * weekends.
 */
#include "counter/Statements.h"

#include "base/Gbk.h"

#include <QDate>
#include <QStringList>

namespace pravex::counter {

namespace {

// Amounts always print with two decimals and prices with three, so 3.5 shows as 3.50 as a fee and
// as 3.500 as a price.
QString money(double v) { return QString::number(v, 'f', 2); }
QString price(double v) { return QString::number(v, 'f', 3); }

// Splits a yyyymmdd integer by division and pads each part with zeros, so a month of 3 prints as
// 03 between hyphens.
QString dateText(int d) {
    return QStringLiteral("%1-%2-%3")
        .arg(d / 10000, 4, 10, QLatin1Char('0'))
        .arg(d / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(d % 100, 2, 10, QLatin1Char('0'));
}

// Any direction other than the sell flag reads as a buy and any offset other than open reads as a
// close; for hedging, '1' and '2' have their own words and every other flag, '0' included, gets
// the speculation word.
QString directionWord(char d) { return d == dir::Sell ? QStringLiteral("卖") : QStringLiteral("买"); }
QString offsetWord(char o) { return o == offset::Open ? QStringLiteral("开仓") : QStringLiteral("平仓"); }
QString hedgeWord(char h) { return h == '1' ? QStringLiteral("套保") : h == '2' ? QStringLiteral("套利") : QStringLiteral("投机"); }

QString exchangeWord(const QString& ex) {
    static const char* const kNames[] = {"郑州商品交易所", "大连商品交易所", "上海期货交易所",
                                         "中国金融期货交易所", "上海国际能源交易中心", "广州期货交易所"};
    // Only a two-character code of 'F' and a digit from 1 to 6 picks a name, at index digit minus
    // one; digitValue gives -1 for a non-digit, so codes such as "F7", "FX" or "f1" are printed
    // unchanged.
    const int n = ex.size() == 2 && ex[0] == QLatin1Char('F') ? ex[1].digitValue() : 0;
    return n >= 1 && n <= 6 ? QString::fromUtf8(kNames[n - 1]) : ex;
}

const QString kRule = QString(78, QLatin1Char('-'));

// Section titles get a fixed indent of thirty spaces; they are not centred on the rule's width.
QString title(const QString& text) { return QString(30, QLatin1Char(' ')) + text; }

}  // namespace

QString renderDailyStatement(const DayStatement& d) {
    QStringList l;
    l << title(QStringLiteral("交易结算单(逐日盯市)"));
    l << QStringLiteral("客户号：%1    客户名称：%2    交易日期：%3    币种：人民币")
             .arg(d.account, d.clientName, dateText(d.tradeDate));
    l << kRule;
    l << title(QStringLiteral("资金状况"));
    // closingBalance() is recomputed from the fields at each use, so the equity line and the
    // available funds always agree with this line.
    l << QStringLiteral("上日结存：%1    当日结存：%2").arg(money(d.preBalance), money(d.closingBalance()));
    l << QStringLiteral("出入金：%1    入金：%2    出金：%3")
             .arg(money(d.deposit - d.withdraw), money(d.deposit), money(d.withdraw));
    l << QStringLiteral("平仓盈亏：%1    持仓盯市盈亏：%2    手续费：%3")
             .arg(money(d.closeProfit), money(d.positionProfit), money(d.commission));
    l << QStringLiteral("客户权益：%1    保证金占用：%2    可用资金：%3")
             .arg(money(d.closingBalance()), money(d.margin), money(d.closingBalance() - d.margin));
    l << kRule;
    l << title(QStringLiteral("成交记录"));
    l << QStringLiteral("成交日期|交易所|合约|买/卖|投/保|成交价|手数|开/平|手续费|平仓盈亏|成交序号");
    // The first arg call fills the nine lowest markers, %1 to %9, and the second fills the
    // remaining %10 and %11.
    for (const Trade& t : d.trades)
        l << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
                 .arg(dateText(t.tradeDate), exchangeWord(t.exchange), t.code, directionWord(t.direction),
                      hedgeWord(t.hedge), price(t.price), QString::number(t.volume), offsetWord(t.offsetFlag),
                      money(t.fee))
                 .arg(money(t.closeProfit), QString::number(t.tradeId));
    l << QStringLiteral("共%1条").arg(d.trades.size());
    l << kRule;
    l << title(QStringLiteral("持仓汇总"));
    l << QStringLiteral("交易所|合约|买/卖|投/保|持仓|持仓价|结算价|盯市盈亏|保证金");
    for (const StatementPosition& p : d.positions)
        l << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                 .arg(exchangeWord(p.exchange), p.code, directionWord(p.direction), hedgeWord(p.hedge),
                      QString::number(p.volume), price(p.holdPrice), price(p.settle), money(p.profit), money(p.margin));
    l << QStringLiteral("共%1条").arg(d.positions.size());
    l << kRule;
    return l.join(QStringLiteral("\r\n"));
}

QString renderMonthlyStatement(const QString& account, int month, const QVector<QString>& days) {
    QStringList l;
    l << title(QStringLiteral("交易结算单(月报)"));
    l << QStringLiteral("客户号：%1    结算月份：%2-%3    交易日数：%4")
             .arg(account)
             .arg(month / 100, 4, 10, QLatin1Char('0'))
             .arg(month % 100, 2, 10, QLatin1Char('0'))
             .arg(days.size());
    // The days are appended in the order given, with no sorting here, and each keeps its own
    // "\r\n" lines.
    for (const QString& day : days)
        l << day;
    return l.join(QStringLiteral("\r\n"));
}

QVector<QByteArray> statementPieces(const QString& text, std::size_t pieceBytes) {
    QVector<QByteArray> out;
    // A GBK character can take two bytes, so a limit below two could never hold one; such a limit
    // yields no pieces at all.
    if (pieceBytes < 2)
        return out;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        const QByteArray gbk = toGbk(line);
        std::size_t at = 0;
        // The do-while runs once even for an empty line, which therefore still yields one piece;
        // each pass takes the longest prefix that fits the limit and moves `at` past it until the
        // line is used up.
        do {
            const std::size_t n = gbkPrefixLength(gbk.constData() + at, std::size_t(gbk.size()) - at, pieceBytes);
            out.push_back(gbk.mid(qsizetype(at), qsizetype(n)));
            at += n;
        } while (at < std::size_t(gbk.size()));
    }
    return out;
}

int previousTradeDate(int date) {
    QDate d(date / 10000, date / 100 % 100, date % 100);
    do {
        d = d.addDays(-1);
    } while (d.dayOfWeek() >= 6);
    return d.year() * 10000 + d.month() * 100 + d.day();
}

}  // namespace pravex::counter
