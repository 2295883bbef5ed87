/*
 * Holds the constant table of the 21 figures and three rules keyed by a figure's tag: its kind,
 * the colour its text takes and the indent of its caption. FigureColour relies on KindOf, so
 * moving a tag into the profit or risk cases of KindOf changes both its colour rule and the colour
 * boxes the configuration window offers for it.
 */
#include "profit/ProfitFigures.h"

namespace pravex::profit {

// Built once, on the first call, as a function-local static. Entries run in enum order, so
// table[tag].tag equals tag, which keyOf in the layout code relies on. Only eight figures have a
// default slot (0 to 7); the rest start hidden.
const std::array<FigureDef, kFigureCount>& FigureTable() {
    static const std::array<FigureDef, kFigureCount> table{{
        {IniRight, "IniRight", "期初权益 ", 0, {kBlack, kBlack, kBlack}},
        {CurRight, "CurRight", "当前权益 ", 1, {kBlack, kBlack, kBlack}},
        {EnableMoney, "EnableMoney", "可用资金 ", 2, {kBlack, kBlack, kBlack}},
        {FetchMoney, "FetchMoney", "可取资金 ", -1, {kBlack, kBlack, kBlack}},
        {PledgeMoney, "PledgeMoney", "质押金额", -1, {kBlack, kBlack, kBlack}},
        {CloseFloatPL, "CloseFloatPL", "平仓盈亏", 3, {kRed, kGreen, kBlack}},
        {HoldFloatPL, "HoldFloatPL", "持仓盈亏", 4, {kRed, kGreen, kBlack}},
        {TotalFloatPL, "TotalFloatPL", "总盈亏", 5, {kRed, kGreen, kBlack}},
        {FreezeMoney, "FreezeMoney", "挂单冻结", -1, {kBlack, kBlack, kBlack}},
        {Fee, "Fee", "手续费", -1, {kBlack, kBlack, kBlack}},
        {HoldMargin, "HoldMargin", "持仓保证金", 6, {kBlack, kBlack, kBlack}},
        {ClientRisk, "ClientRisk", "资金风险率", 7, {kGreen, kOlive, kRed}},
        {ExchRisk, "ExchRisk", "交易所风险率", -1, {kGreen, kOlive, kRed}},
        {TotalPLDecFee, "TotalPLDecFee", "净总盈亏", -1, {kRed, kGreen, kBlack}},
        {MarketRight, "MarketRight", "市值权益", -1, {kBlack, kBlack, kBlack}},
        {OptionPL, "OptionPL", "权利金净值", -1, {kRed, kGreen, kBlack}},
        {DynaMarketValue, "DynaMarketValue", "期权动态市值", -1, {kRed, kGreen, kBlack}},
        {FrozenBalance, "frozen_balance", "柜台冻结资金", -1, {kRed, kGreen, kBlack}},
        {UnfrozenBalance, "unfrozen_balance", "柜台解冻资金", -1, {kRed, kGreen, kBlack}},
        {MarketRisk, "MarketRisk", "市值风险率", -1, {kRed, kGreen, kBlack}},
        {SelfBalance, "self_balance", "自有资金", -1, {kBlack, kBlack, kBlack}},
    }};
    return table;
}

FigureKind KindOf(int tag) {
    switch (tag) {
    case CloseFloatPL:
    case HoldFloatPL:
    case TotalFloatPL:
    case TotalPLDecFee:
    case OptionPL: return FigureKind::Profit;
    case ClientRisk:
    case ExchRisk:
    case MarketRisk: return FigureKind::Risk;
    default: return FigureKind::Plain;
    }
}

// Risk example: "45.2 %" is cut at the "%" to "45.2", giving colours[0]; "85%" gives colours[2].
// Text without "%" is parsed whole, and text that is not a number reads as 0, giving colours[0]. A
// profit figure turns to colours[1] on a "-" anywhere in its text.
std::int32_t FigureColour(int tag, QStringView text, const std::int32_t colours[3]) {
    switch (KindOf(tag)) {
    case FigureKind::Profit: return text.contains(u'-') ? colours[1] : colours[0];
    case FigureKind::Risk: {
        const qsizetype percent = text.indexOf(u'%');
        const double ratio = text.left(percent < 0 ? text.size() : percent).trimmed().toDouble();
        if (ratio < 50) return colours[0];
        if (ratio >= 80) return colours[2];
        return colours[1];
    }
    case FigureKind::Plain: break;
    }
    return colours[0];
}

// Every tag not listed gets 5 blanks.
int CaptionIndent(int tag) {
    switch (tag) {
    case TotalFloatPL:
    case Fee:
    case TotalPLDecFee:
    case OptionPL: return 6;
    case HoldMargin:
    case ClientRisk:
    case MarketRight:
    case MarketRisk: return 4;
    case ExchRisk:
    case DynaMarketValue:
    case FrozenBalance:
    case UnfrozenBalance: return 3;
    default: return 5;
    }
}

}  // namespace pravex::profit
