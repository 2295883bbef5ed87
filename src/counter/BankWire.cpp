/*
 * Turns the counter's transfers, bindings and funds into zeroed wire records, copying text through
 * setField. The day's transfer records and the history records share their field names, so one
 * template fills both. fundJournal gathers dated lines from done transfers and from fills and
 * orders them by time. It then walks them once to attach a running balance and a serial number to
 * each.
 */
#include "counter/BankWire.h"

#include "base/Gbk.h"
#include "counter/WireRecords.h"

#include <algorithm>
#include <cstring>

namespace pravex::counter::wire {

namespace {

template <class R>
void fillTransferCommon(R& r, const BankTransfer& t) {
    r.SerialNo = t.serialNo;
    r.InitDate = t.tradeDate;
    r.TransferTime = t.time;
    setField(r.FundAccount, t.account);
    setField(r.BankNo, t.bankId);
    setField(r.BankName, t.bankName);
    r.MoneyType = t.currency;
    r.TransferType = t.type;
    r.TransferStatus = t.status;
    r.Amount = t.amount;
    setField(r.BankAccount, t.bankAccount);
    setField(r.StatusText, t.statusText);
    setField(r.Remark, t.remark);
}

}  // namespace

CBankTransferRspField transferAnswer(const BankAnswer& a, bool balanceQuery) {
    auto r = zeroed<CBankTransferRspField>();
    r.SerialNo = a.transfer.serialNo;
    setField(r.BankNo, a.transfer.bankId);
    r.MoneyType = a.transfer.currency;
    // One record answers both calls: balanceQuery picks the bank balance instead of the moved
    // amount.
    r.Amount = balanceQuery ? a.bankBalance : a.transfer.amount;
    r.FetchBalance = a.withdrawable;
    setField(r.Remark, a.transfer.remark);
    return r;
}

CBanktransferField transferRecord(const BankTransfer& t) {
    auto r = zeroed<CBanktransferField>();
    fillTransferCommon(r, t);
    return r;
}

CSvrbankHisBktransferField historyTransferRecord(const BankTransfer& t) {
    auto r = zeroed<CSvrbankHisBktransferField>();
    fillTransferCommon(r, t);
    return r;
}

CClientBankacctField bankAccountRecord(const BankBinding& b) {
    auto r = zeroed<CClientBankacctField>();
    setField(r.FundAccount, b.account);
    r.MoneyType[0] = b.currency;
    setField(r.BankNo, b.bankId);
    setField(r.BankName, b.bankName);
    setField(r.BankAccount, b.bankAccount);
    r.Flag = '1';
    return r;
}

// The option account has a single cash figure, so the enable, fetch and current balances all carry
// it.
COptFundField optionFundRecord(const QString& account, double cash) {
    auto r = zeroed<COptFundField>();
    setField(r.FundAccount, account);
    r.MoneyType[0] = '0';
    r.EnableBalance = cash;
    r.FetchBalance = cash;
    r.CurrentBalance = cash;
    return r;
}

QVector<CFundjourField> fundJournal(const Funds& f, const QVector<Trade>& trades, const QVector<BankTransfer>& transfers) {
    struct Line {
        int date, time;
        const char* flag;
        QString name, remark;
        double amount;
    };
    QVector<Line> lines;
    for (const BankTransfer& t : transfers) {
        // Only transfers with status '2' in the journal's currency appear. Type '1' is booked as
        // money in, and every other type as money out with a negative amount.
        if (t.status != '2' || t.currency != f.currency)
            continue;
        const bool in = t.type == '1';
        lines.push_back({t.tradeDate, t.time, in ? "2041" : "2042",
                         in ? QStringLiteral("银行转存") : QStringLiteral("银行转取"),
                         QStringLiteral("银行转账%1").arg(t.bankName), in ? t.amount : -t.amount});
    }
    // Each fill costs its fee; a closing fill also books its profit (home currency only).
    for (const Trade& t : f.currency == '0' ? trades : QVector<Trade>()) {
        const QString side = t.direction == dir::Buy ? QStringLiteral("买入") : QStringLiteral("卖出");
        const QString offsetText = t.offsetFlag == offset::Open ? QStringLiteral("开仓") : QStringLiteral("平仓");
        const QString remark = QStringLiteral("帐号%1%2%3合约%4价格%5")
                                   .arg(t.account, side, offsetText, t.code, QString::number(t.price, 'f', 2));
        if (t.fee != 0) lines.push_back({t.tradeDate, t.tradeTime, "4002", QStringLiteral("手续费"), remark, -t.fee});
        // Opening fills book no profit line, and a zero fee or zero profit adds no line.
        if (t.offsetFlag != offset::Open && t.closeProfit != 0)
            lines.push_back({t.tradeDate, t.tradeTime, "4001", QStringLiteral("平仓盈亏"), remark, t.closeProfit});
    }
    // The sort uses time alone and is stable: at equal times, transfers stay ahead of fills, and a
    // fill's fee line stays ahead of its profit line.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.time < b.time; });

    // Deposits and withdrawals that came without a transfer line (the
    // stock-option transfer, the control interface) count from the start.
    double lined = 0;
    for (const Line& l : lines)
        if (l.flag[0] == '2') lined += l.amount;
    QVector<CFundjourField> out;
    // The start is the day's closing figure minus the transfer lines, so those lines are not
    // counted twice. Example: opening 1000, deposit 500, no withdrawal and one transfer line of
    // +300 give a start of 1200, and that line's PostBalance is 1500.
    double balance = f.preBalance + f.deposit - f.withdraw - lined;
    int serial = 0;
    for (const Line& l : lines) {
        balance += l.amount;
        auto r = zeroed<CFundjourField>();
        setField(r.FundAccount, f.account);
        r.MoneyType[0] = f.currency;
        setField(r.BusinessFlag, QString::fromLatin1(l.flag));
        r.InitDate = l.date;
        r.BusinessTime = l.time;
        // Serial numbers restart at 1 for each journal and follow the sorted order.
        r.SerialNo = ++serial;
        r.OccurBalance = l.amount;
        r.PostBalance = balance;
        setField(r.BusinessName, l.name);
        setField(r.Remark, l.remark);
        out.push_back(r);
    }
    return out;
}

}  // namespace pravex::counter::wire
