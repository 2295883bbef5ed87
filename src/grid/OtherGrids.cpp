/*
 * Builds rows for the secondary grids. Most fills pass raw answer records to fillFrom with a
 * lambda that writes cells by logical column. Combination codes are split into two leg cells by
 * splitLegs. The arbitrage-position fill builds its rows from store position records instead of
 * raw records. For each row it scans the registered combination answers for a preferred margin,
 * then replaces the grid's rows in one setRows call. In English mode, journal remarks are
 * rewritten by JournalSummaryText before display.
 */
#include "grid/OtherGrids.h"

#include "base/Gbk.h"
#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/DictText.h"
#include "data/toolkit/NumberFormat.h"
#include "data/toolkit/ToolKit.h"
#include "grid/RecordFill.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "vendor/records/Bank.h"
#include "vendor/records/Combination.h"
#include "vendor/records/Funds.h"
#include "vendor/records/Positions.h"

namespace pravex::grid {
namespace {

using fill::charText;
using fill::fillFrom;
using fill::RowWriter;
// The log class name shared with the fill helpers, used when the arbitrage fill runs under
// logsys::guarded.
constexpr const char* kClass = fill::kClass;

QString tr2(const QString& chinese) { return dict::translated(chinese); }
QString tr2(const char* chinese) { return dict::translated(QString::fromUtf8(chinese)); }
QString money(double v) { return TToolKit::FormatMoney(v); }

// Legs of a combination code "SP a2501&a2505" (the type prefix is dropped).
std::pair<QString, QString> splitLegs(const QString& code) {
    // Everything after the last space before '&' is leg one, and everything after '&' is leg two.
    // In "SP a2501&a2505", '&' is at index 8 and the space at index 2, so start is 3 and the legs
    // are "a2501" and "a2505". A code without '&' becomes one trimmed leg with an empty second
    // leg. A code with no space before '&' starts leg one at index 0.
    const qsizetype amp = code.indexOf(u'&');
    if (amp < 0) return {code.trimmed(), QString()};
    const qsizetype space = code.lastIndexOf(u' ', amp);
    const qsizetype start = space < 0 ? 0 : space + 1;
    return {code.mid(start, amp - start).trimmed(), code.mid(amp + 1).trimmed()};
}

}  // namespace

QString JournalSummaryText(const QString& remark, const QString& businessName) {
    QString s = remark;
    // The guard skips an empty search text, so an empty business name leaves the remark as it was
    // instead of being passed to replace.
    auto rep = [&s](const QString& what, const QString& with) {
        if (!what.isEmpty()) s.replace(what, with);
    };
    // The replacements run in sequence on the string as it is being changed, so each one sees the
    // output of the earlier ones. The business name goes first and gets a trailing comma. As an
    // example, "开仓买入" becomes the translation of 开仓, followed by a space, the translation of 买入
    // and a comma.
    rep(businessName, tr2(businessName) + u',');
    rep(QStringLiteral("开仓"), tr2("开仓"));
    rep(QStringLiteral("平仓"), tr2("平仓"));
    rep(QStringLiteral("持仓"), u',' + tr2("持仓") + u':');
    rep(QStringLiteral("买入"), u' ' + tr2("买入") + u',');
    rep(QStringLiteral("卖出"), u' ' + tr2("卖出") + u',');
    // The text "帐号" is replaced by the translation of a different phrase, "客户账号", followed by a
    // colon.
    rep(QStringLiteral("帐号"), tr2("客户账号") + u':');
    rep(QStringLiteral("合约"), u',' + tr2("合约") + u':');
    rep(QStringLiteral("价格"), u',' + tr2("价格") + u':');
    rep(QStringLiteral("银行转账"), tr2("银行转账"));
    return s;
}

// No value is put for column 3. The remark in column 6 is reworded only in English mode, and the
// journal's business name is passed along so that it too can be replaced inside the remark.
void FillFundJournalGrid(TGridModel& grid, const std::vector<QByteArray>& records, const OtherGridOptions& options) {
    fillFrom<CFundjourField>(grid, records, "FillFundJournalGrid", [&](RowWriter& w, const CFundjourField& r) {
        const QString name = getField(r.BusinessName);
        const QString remark = getField(r.Remark);
        w.put(0, QString::number(r.SerialNo));
        w.put(1, getField(r.BusinessFlag));
        w.put(2, tr2(name));
        w.put(4, money(r.OccurBalance));
        w.put(5, money(r.PostBalance));
        w.put(6, options.english ? JournalSummaryText(remark, name) : remark);
        // The money type field is passed both as the code to look up and as the last argument of
        // CurrencyCode.
        w.put(7, tr2(TToolKit::CurrencyCode(getField(r.MoneyType), 1, getField(r.MoneyType))));
    });
}

// An empty remark is shown as "-". The transfer status character is passed to
// BankTransferStatusText twice.
void FillBankCurrentGrid(TGridModel& grid, const std::vector<QByteArray>& records) {
    fillFrom<CBanktransferField>(grid, records, "FillBankCurrentGrid", [&](RowWriter& w, const CBanktransferField& r) {
        const QString note = getField(r.Remark);
        w.put(0, TToolKit::FormatTimeInt(r.TransferTime));
        w.put(1, QString::number(r.SerialNo));
        w.put(2, tr2(TBusinessToolKit::BankTransferKindText(charText(r.TransferType))));
        w.put(3, tr2(TBusinessToolKit::BankTransferStatusText(charText(r.TransferStatus), charText(r.TransferStatus))));
        w.put(4, money(r.Amount));
        w.put(5, getField(r.StatusText));
        w.put(6, tr2(getField(r.BankName)));
        w.put(7, tr2(TToolKit::CurrencyCode(charText(r.MoneyType), 1, charText(r.MoneyType))));
        w.put(8, note.isEmpty() ? QStringLiteral("-") : note);
    });
}

void FillCombHoldGrid(TGridModel& grid, const std::vector<QByteArray>& records) {
    fillFrom<CFutuComholeinfoField>(grid, records, "FillCombHoldGrid", [&](RowWriter& w, const CFutuComholeinfoField& r) {
        // The two legs of ArbitCode fill the first two columns. A code without '&' leaves column 1
        // empty.
        const auto [leg1, leg2] = splitLegs(getField(r.ArbitCode));
        w.put(0, leg1);
        w.put(1, leg2);
        w.put(2, tr2(TBusinessToolKit::DirectionText(r.EntrustBS)));
        w.put(3, QString::number(r.TotalHold));
        w.put(4, tr2(TBusinessToolKit::OrderTypeText(charText(r.ArbitType))));
        w.put(5, money(r.BailFee));
        w.put(6, QString::number(r.TotalEnable));
        w.put(7, getField(r.ExchType));
        w.put(8, getField(r.FutuAccount));
        w.put(9, tr2(TBusinessToolKit::HedgeText(r.Hedge)));
        w.put(10, tr2(TBusinessToolKit::HedgeText(r.Hedge)));
    });
}

// No value is put for column 7. Column 12 maps an Action of '1' to 1 and every other action to 0.
void FillCombEntrustGrid(TGridModel& grid, const std::vector<QByteArray>& records) {
    fillFrom<CFutuComentrustinfoField>(grid, records, "FillCombEntrustGrid",
                                       [&](RowWriter& w, const CFutuComentrustinfoField& r) {
        const auto [leg1, leg2] = splitLegs(getField(r.ArbitCode));
        w.put(0, TToolKit::FormatTimeInt(r.EntrustTime));
        w.put(1, QString::number(r.EntrustNo));
        w.put(2, leg1);
        w.put(3, leg2);
        w.put(4, tr2(TBusinessToolKit::DirectionText(r.EntrustBS)));
        w.put(5, QString::number(r.Amount));
        w.put(6, tr2(TBusinessToolKit::CombEntrustStatusText(charText(r.Status), u"2006")));
        w.put(8, tr2(TBusinessToolKit::OrderTypeText(charText(r.ArbitType))));
        w.put(9, getField(r.ExchType));
        w.put(10, getField(r.FutuAccount));
        w.put(11, tr2(TBusinessToolKit::HedgeText(r.Hedge)));
        w.put(12, tr2(TBusinessToolKit::CombActionText(r.Action == '1' ? 1 : 0)));
        w.put(13, tr2(TBusinessToolKit::HedgeText(r.Hedge)));
        w.put(14, GetTransInfo(getField(r.ErrorMsg)));
    });
}

// The average is always formatted with at most 4 decimals into b, but that text is shown only when
// showOpenRealAvg is off. With the option on, the average is priced through PriceText using the
// contract's tick from options.ticks.
void FillEmergencyHoldGrid(TGridModel& grid, const std::vector<QByteArray>& records, const OtherGridOptions& options) {
    fillFrom<CFuemgholdSumField>(grid, records, "FillEmergencyHoldGrid", [&](RowWriter& w, const CFuemgholdSumField& r) {
        const QString code = getField(r.ContractCode);
        TextBuf b;
        numfmt::formatMaxDecimals(b, r.AvgPrice, 4);
        w.put(0, code);
        w.put(1, tr2(TBusinessToolKit::DirectionText(r.EntrustBS)));
        w.put(4, QString::number(r.TotalEnable));
        w.put(5, QString::number(r.TotalHold));
        w.put(6, options.showOpenRealAvg ? PriceText(code, 0, r.AvgPrice, options.ticks) : b.toString());
        w.put(13, money(r.BailFee));
        // A zero HedgeType gives an empty cell rather than a looked-up text.
        w.put(9, r.HedgeType ? tr2(TBusinessToolKit::HedgeText(r.HedgeType)) : QString());
        w.put(10, getField(r.ExchType));
        w.put(11, getField(r.FutuAccount));
    });
}

void FillArbitHoldGrid(TGridModel& grid, const std::vector<data::TCombHoldRecord>& holds,
                       const std::vector<QByteArray>& registered, bool beforeDiscount) {
    // Unlike the other fills, this one reads store records, not raw bytes. Each row comes from its
    // own RowWriter, whose row is moved into the list that setRows finally installs.
    logsys::guarded(kClass, "FillArbitHoldGrid", [&] {
        // The counter's margin after the preference of the combination with these legs.
        const auto preferred = [&](const data::TCombHoldRecord& h) -> std::optional<double> {
            const QString leg1 = getField(h.Leg1Code), leg2 = getField(h.Leg2Code);
            for (const QByteArray& b : registered) {
                CFutuComholeinfoField r;
                if (!fill::readRecord(b, r)) continue;
                const auto [l1, l2] = splitLegs(getField(r.ArbitCode));
                if (l1 == leg1 && l2 == leg2 && r.EntrustBS == h.EntrustBS && r.Hedge == h.Hedge) return double(r.BailFee);
            }
            return std::nullopt;
        };
        std::vector<TGridModel::Row> rows;
        for (const data::TCombHoldRecord& h : holds) {
            RowWriter w(grid);
            auto fixed2 = [](double v) {
                TextBuf b;
                numfmt::formatFixed(b, v, 2);
                return b.toString();
            };
            // The average is (Leg1Amount - Leg2Amount) / Volume: 5000 and 4800 over a volume of 2
            // give 100.00. A zero volume yields 0 instead of dividing.
            const double avg = h.Volume != 0 ? (h.Leg1Amount - h.Leg2Amount) / h.Volume : 0;
            w.put(0, getField(h.CombCode));
            w.put(1, tr2(TBusinessToolKit::DirectionText(h.EntrustBS)));
            w.put(2, tr2(TBusinessToolKit::HedgeText(h.Hedge)));
            w.put(3, QString::number(h.Volume));
            w.put(4, fixed2(avg));
            // With beforeDiscount the registered answers are never scanned, and column 5 always
            // shows h.BailFee.
            const std::optional<double> after = beforeDiscount ? std::nullopt : preferred(h);
            w.put(5, money(after ? *after : h.BailFee));
            w.put(6, fixed2(h.HoldProfit));
            // CalcFloatProfit replaces FloatProfit only when HasCalcFloatProfit is set.
            w.put(7, fixed2(h.HasCalcFloatProfit ? h.CalcFloatProfit : h.FloatProfit));
            w.put(8, getField(h.ExchType));
            rows.push_back(std::move(w.row));
        }
        grid.setRows(std::move(rows));
    });
}

}  // namespace pravex::grid
