/*
 * Holds the built-in column design of each business grid and turns it into TGridColumn lists. Each
 * design is a table of Def rows (tag, name, header, width), and several tables are derived from
 * others. The history grids shift the live columns behind date columns, the bank history puts a
 * date column first, one builder makes the full and narrow hold grids, and the margin grids number
 * their tags by position. allGrids binds grid names to tables once. designColumns looks a name up
 * and adds design width, design index and alignment, and designedGrids lists the names.
 */
#include "grid/GridDesign.h"

#include <QHash>
#include <string_view>

namespace pravex::grid {
namespace {

// A design column: tag, Latin-1 name, UTF-8 header and design width in pixels. A width of 0 makes
// the column start hidden, because visible() needs a positive width.
struct Def {
    int tag;
    const char* name;
    const char* header;
    int width;
};

// A grid name with its columns in design order. The list order becomes DesignIndex, and it does
// not have to follow the tags.
struct GridDef {
    const char* grid;
    std::vector<Def> cols;
};

// Amount-like columns are right-aligned, everything else left-aligned.
Align alignFor(const QString& name) {
    // Each entry is matched anywhere in the name and case-sensitively, which is why both "margin"
    // and "Margin" are listed. For example, "EntrustPrice" holds "Price" and goes right, while
    // "ContractCode" stays left. The three centred names are checked first.
    static const char* const kRight[] = {"Price", "Amount", "Fee", "Bala", "Profit", "Hold", "Open", "Enable",
                                         "margin", "Margin", "Frozen", "Fare", "Volume", "Point", "amount",
                                         "Exec", "cTimes", "premium", "risk", "radix", "offset"};
    if (name == u"EntrustBS" || name == u"ExchType" || name == u"HedgeType") return Align::Center;
    for (const char* k : kRight)
        if (name.contains(QLatin1String(k))) return Align::Right;
    return Align::Left;
}

// The colour rules key on these tags: 3 and 4 get buy/sell colours, and on this grid 1 and 2 get
// status colours. Tags 8 to 12 have width 0 and start hidden.
const std::vector<Def> kEntrust = {
    {0, "EntrustNo", "委托号", 61},        {1, "ContractCode", "合约", 46},   {2, "Status", "状态", 54},
    {3, "EntrustBS", "买卖", 47},          {4, "EntrustKP", "开平", 46},      {5, "EntrustPrice", "委托价格", 53},
    {6, "EntrustAmount", "委手", 49},      {7, "RealAmount", "成手", 46},     {8, "Hedge", "套保", 0},
    {9, "EntrustProperty", "委托属性", 0}, {10, "WeaveType", "委托类型", 0},  {11, "ArbitCode", "组合合约", 0},
    {12, "FutuAccount", "交易编码", 0},
};

// Status sits at tag 9, which is where the order-query colour rule looks for it.
const std::vector<Def> kQueryEntrust = {
    {0, "EntrustTime", "委托时间", 54},      {1, "EntrustNo", "委托号", 50},        {2, "ContractCode", "合约", 50},
    {3, "EntrustBS", "买卖", 40},            {4, "EntrustKP", "开平", 40},          {5, "EntrustPrice", "委托价格", 70},
    {6, "EntrustAmount", "委手", 45},        {7, "RealAmount", "成手", 45},         {8, "AvgPrice", "成交均价", 70},
    {9, "Status", "状态", 45},               {10, "FrozenFare", "挂单冻结", 85},    {11, "Hedge", "投机套保", 55},
    {12, "ConfirnSerial", "主场单号", 80},   {13, "ForceCloseReason", "强平原因", 80}, {14, "ErrorMsg", "反馈信息", 64},
    {15, "EntrustProperty", "委托属性", 60}, {16, "WeaveType", "委托类型", 60},    {17, "ArbitCode", "组合合约", 120},
    {18, "FutuAccount", "交易编码", 64},     {19, "MinVolume", "最小成交量", 64},
};

// The history trade grid reuses these columns with RealTime moved to the front.
const std::vector<Def> kQueryBusin = {
    {0, "RealNo", "成交编号", 69},   {1, "EntrustNo", "委托号", 50},   {2, "ContractCode", "合约", 50},
    {3, "EntrustBS", "买卖", 40},    {4, "EntrustKP", "开平", 40},     {5, "RealPrice", "成交价格", 70},
    {6, "RealAmount", "手数", 50},   {7, "RealTime", "成交时间", 70},  {8, "FareFee", "手续费", 70},
    {9, "ExchType", "交易所", 110},  {10, "hedge", "投机套保", 116},
};

// History grids: the live columns behind a leading date column (orders) or
// date and time columns (trades), so the direction sits at tag 4 and 5.
std::vector<Def> shifted(std::vector<Def> lead, const std::vector<Def>& live) {
    // Every live tag is raised by the number of lead columns. With one date column, EntrustBS
    // moves from 3 to 4 and Status from 9 to 10, matching the direction and status tags of the
    // history colour rule.
    const int by = int(lead.size());
    for (const Def& d : live) lead.push_back({d.tag + by, d.name, d.header, d.width});
    return lead;
}

// kQueryEntrust must stay defined above this line, because namespace-scope tables in one file are
// initialised in definition order.
const std::vector<Def> kHisEntrust = shifted({{0, "EntrustDate", "委托日期", 70}}, kQueryEntrust);
// The trade time moves to the front next to the date.
const std::vector<Def> kHisBusin = [] {
    // RealDate and RealTime take tags 0 and 1, and the remaining columns are numbered from 2 in
    // their live order. RealNo becomes 2, EntrustNo 3, ContractCode 4 and EntrustBS 5, which is
    // the direction tag of the trade-history colour rule. kQueryBusin must be defined above.
    std::vector<Def> v = {{0, "RealDate", "成交日期", 70}, {1, "RealTime", "成交时间", 70}};
    int tag = 2;
    for (const Def& d : kQueryBusin)
        if (std::string_view(d.name) != "RealTime") v.push_back({tag++, d.name, d.header, d.width});
    return v;
}();

// full builds AdvGridQueryHold and false builds AdvGridQueryHoldF. The two differ in three widths,
// and only full has tasAmount at tag 14. LastPrice keeps tag 15 in both, so the narrow form skips
// tag 14. The hold colour rule reads tags 1, 8, 9 and 13 from this table.
std::vector<Def> holdColumns(bool full) {
    std::vector<Def> v = {
        {0, "ContractCode", "合约", full ? 90 : 65}, {1, "EntrustBS", "买卖", full ? 61 : 40},
        {2, "TodayOpen", "今开可用", full ? 61 : 55}, {3, "HisOpen", "历史开可用", 65},
        {4, "TotalEnable", "总可用", 50},             {5, "TotalHold", "总持仓", 50},
        {6, "AvgPrice", "开仓均价", 70},              {7, "BailFee", "履约保证金", 80},
        {8, "HoldProfit", "盯市盈亏", 82},            {9, "HoldProfit_F", "浮动盈亏", 79},
        {10, "HedgeType", "投机套保", 0},             {11, "ExchType", "交易市场", 64},
        {12, "FutuAccount", "交易编码", 64},          {13, "ProfitPoint", "盈亏点数", 64},
    };
    if (full) v.push_back({14, "tasAmount", "TAS定单数量", 64});
    v.push_back({15, "LastPrice", "最新价", 64});
    return v;
}

const std::vector<Def> kBankReq = {
    {0, "TransTime", "转帐时间", 60}, {1, "SerialNo", "期货流水", 55}, {2, "TransName", "转帐类型", 70},
    {3, "Status", "状态", 56},        {4, "OccurBala", "转帐金额", 60}, {5, "Remark", "备注", 70},
    {6, "BankName", "处理银行", 110}, {7, "MoneyType", "币种", 70},     {8, "EntrustOccasion", "转账备注", 64},
};

// There is no tag 3, so tags need not be contiguous. Columns are filled by tag, not by position.
const std::vector<Def> kQueryCurrent = {
    {0, "SerialNo", "流水号", 55},     {1, "EventType", "业务类型", 61}, {2, "EventName", "业务简称", 70},
    {4, "OccurBala", "资金发生额", 101}, {5, "PostBala", "发生后余额", 100}, {6, "Summary", "备注", 100},
    {7, "MoneyType", "币种", 82},
};

// The colour rule for this grid reads tag 1 for buy/sell, tag 2 for the hedge type, and tags 6 and
// 7 for sign colours.
const std::vector<Def> kArbitHold = {
    {0, "ContractCode", "合约", 120}, {1, "EntrustBS", "买卖", 40},       {2, "HedgeType", "投机套保", 55},
    {3, "TotalHold", "总持仓", 65},   {4, "AvgPrice", "开仓均价", 60},    {5, "BailFee", "履约保证金", 70},
    {6, "HoldProfit", "盯市盈亏", 70}, {7, "HoldProfit_F", "浮动盈亏", 80}, {8, "ExchType", "交易所", 80},
};

// BailFee is listed seventh but carries tag 13, so its DesignIndex is 7 while the rest of the tags
// run in list order around it. This table shares its colour rule with kArbitHold, which colours
// tags 1, 2, 6 and 7.
const std::vector<Def> kEmergencyHold = {
    {0, "ContractCode", "合约", 105},  {1, "EntrustBS", "买卖", 70},        {2, "TodayOpen", "今开可用", 65},
    {3, "HisOpen", "历史开可用", 65},  {4, "TotalEnable", "总可用", 65},     {5, "TotalHold", "总持仓", 65},
    {6, "AvgPrice", "开仓均价", 85},   {13, "BailFee", "履约保证金", 85},    {7, "HoldProfit", "盯市盈亏", 85},
    {8, "HoldProfit_F", "浮动盈亏", 65}, {9, "HedgeType", "投机套保", 100},  {10, "ExchType", "交易市场", 100},
    {11, "FutuAccount", "交易编码", 65}, {12, "tasAmount", "TAS定单数量", 64},
};

const std::vector<Def> kCombHold = {
    {0, "Code1", "第一腿", 115},          {1, "Code2", "第二腿", 114},        {2, "BS", "买卖", 98},
    {3, "Amount", "数量", 110},           {4, "Type", "组合类型", 150},       {5, "Hold_Balance", "组合保证金", 97},
    {6, "begin_amount", "初始持仓量", 99}, {7, "Futu_exch_type", "交易市场", 100}, {8, "Futu_account", "交易编码", 100},
    {9, "HedgeType", "第一腿投机套保", 115}, {10, "HedgeType2", "第二腿投机套保", 138},
};

const std::vector<Def> kCombEntrust = {
    {0, "EntrustTime", "委托时间", 78},   {1, "EntrustNo", "委托号", 70},        {2, "Code1", "第一腿", 78},
    {3, "Code2", "第二腿", 71},           {4, "BS", "买卖方向", 73},             {5, "Amount", "委托数量", 82},
    {6, "Status", "委托状态", 90},        {7, "Hold_balance", "占用保证金", 94}, {8, "ArbiType", "组合类型", 150},
    {9, "Futu_exch_type", "交易类别", 100}, {10, "Futu_account", "交易编码", 100}, {11, "Hedge_type", "投机套保", 70},
    {12, "ConDirection", "组合/拆分", 80}, {13, "Hedge_type2", "第二腿投机套保", 90}, {14, "ErrorMsg", "反馈信息", 90},
};

// There is no tag 4, and the hidden CanExecToday (tag 16) sits between tags 8 and 9 in the list.
// The colour rule finds actual_flag by name to choose the moneyness background, and it colours
// BSExecProfit (tag 10) by sign.
const std::vector<Def> kOption = {
    {0, "ContractCode", "期权合约", 91},   {1, "ExchType", "交易类别", 100},    {2, "ExecPrice", "执行价", 75},
    {3, "SquarePrice", "交割结算价", 63},  {5, "OptionType", "期权类型", 70},    {6, "ExecType", "执行方式", 63},
    {7, "BSHold", "总持仓", 52},           {8, "BuyCanExec", "总可用", 68},      {16, "CanExecToday", "今可用", 0},
    {9, "BSExec", "买执行量", 73},         {10, "BSExecProfit", "买执行盈亏", 88}, {11, "FutuAccount", "交易编码", 64},
    {12, "HedgeType", "套保", 72},         {13, "BSExecExchFee", "执行交易所手续费", 77},
    {14, "BSExecClientFee", "执行客户手续费", 123}, {15, "actual_flag", "期权虚实类型", 64},
};

const std::vector<Def> kExcuFlows = {
    {0, "FlowsNo", "流水号", 64},          {1, "ExchType", "交易类别", 64},      {2, "ContractCode", "期权合约", 87},
    {3, "Amount", "委托数量", 73},         {4, "cTimes", "合约乘数", 81},        {5, "eProperty", "期货委托属性", 101},
    {6, "FrozenMargin", "预冻结保证金", 64}, {7, "FrozenFare", "预冻结手续费", 64}, {8, "EntrustStatue", "委托状态", 64},
    {9, "Aotudrorp", "行权后期货对冲", 64},
};

// TransDate takes tag 9 so that it does not clash with kBankReq's own tags 0 to 8, which are kept,
// while being listed first. kBankReq must be defined above.
const std::vector<Def> kHisBank = [] {
    std::vector<Def> v = {{9, "TransDate", "转帐日期", 70}};
    v.insert(v.end(), kBankReq.begin(), kBankReq.end());
    return v;
}();

// Option hedge window: the settings in force and the flow of setting requests.
const std::vector<Def> kOptSetResults = {
    {0, "ExchType", "交易类别", 70},     {1, "futu_account", "交易编码", 80}, {2, "futu_code", "合约代码", 90},
    {3, "offset_type", "对冲类型", 110}, {4, "futucode_type", "合约类别", 70}, {5, "fopt_expiry", "期权系列", 90},
    {6, "offset_flag", "是否对冲", 64},  {7, "offset_amount", "对冲数量", 64},
};
const std::vector<Def> kOptSetFlows = {
    {0, "serial_no", "流水号", 60},      {1, "init_date", "日期", 80},        {2, "occur_time", "时间", 70},
    {3, "ExchType", "交易类别", 70},     {4, "futu_account", "交易编码", 80}, {5, "futu_code", "合约代码", 90},
    {6, "offset_type", "对冲类型", 110}, {7, "offset_flag", "是否对冲", 64},  {8, "offset_amount", "对冲数量", 64},
    {9, "operate_type", "操作类型", 64}, {10, "remark", "备注", 150},
};

// Withdrawal appointments of the counter and the currency swaps.
const std::vector<Def> kPreService = {
    {0, "Selected", "选中", 40},     {1, "SerialNo", "流水号", 60},  {2, "PreType", "预约类型", 80},
    {3, "OccurBala", "预约金额", 90}, {4, "BankNo", "银行编号", 70},  {5, "MoneyType", "币种", 60},
    {6, "TriggerTime", "触发时间", 80}, {7, "Remark", "备注", 120},   {8, "Status", "状态", 70},
};
const std::vector<Def> kSwapInsert = {
    {0, "SwapNo", "换汇编号", 70},        {1, "ApplyDate", "申请日期", 80},   {2, "ApplyTime", "申请时间", 70},
    {3, "FromMoneyType", "换出币种", 70}, {4, "FromAmount", "换出金额", 90},  {5, "ToMoneyType", "换入币种", 70},
    {6, "ToAmount", "换入金额", 90},      {7, "Rate", "汇率", 70},            {8, "Status", "状态", 70},
    {9, "Remark", "备注", 150},
};

// Margin grids: tags follow the listed order from 0.
struct Seq {
    const char* name;
    const char* header;
    int width;
};
// Each tag is the item's position in the list, so the third entry gets tag 2.
std::vector<Def> sequence(std::initializer_list<Seq> items) {
    std::vector<Def> v;
    int tag = 0;
    for (const Seq& s : items) v.push_back({tag++, s.name, s.header, s.width});
    return v;
}

const std::vector<Def> kMarginF1 = sequence({
    {"futures_account", "交易编码", 80}, {"futu_variety_type", "期货品种类别", 100},
    {"locked_margin", "合约内对锁保证金", 120}, {"buy_margin", "买方向保证金", 100},
    {"sell_margin", "卖方向保证金", 100}, {"variety_lock_margin", "品种内对锁保证金", 120},
    {"variety_nav_margin", "品种净保证金", 0}, {"multivariety_lock_margin", "品种间对锁保证金", 120},
    {"variety_net_margin", "品种裸保证金", 100}, {"extra_locked_margin", "合约对锁附加保证金", 0},
    {"buy_extra_margin", "买方向附加保证金", 0}, {"sell_extra_margin", "卖方向附加保证金", 0},
    {"extra_margin_variety", "品种内对锁附加保证金", 0}, {"extra_margin_multivariety", "品种间对锁附加保证金", 0},
    {"extra_margin_netvariety", "品种裸附加保证金", 0}, {"extra_margin", "附加保证金", 90},
    {"delivery_margin", "交割月保证金", 100}, {"call_opt_lowest_risk", "看涨期权最低风险", 120},
    {"put_opt_lowest_risk", "看跌期权最低风险", 120}, {"sell_opt_lowest_risk", "卖方期权最低风险", 120},
    {"buy_optvalue_offset", "买方期权冲抵价值", 120}, {"sell_opt_premium", "卖方期权权利金", 110},
    {"value_offset", "价值冲抵", 80}, {"variety_total_margin", "品种总保证金", 100},
    {"exch_hold_margin", "交易所持仓保证金", 0},
});

const std::vector<Def> kMarginF2 = sequence({
    {"futures_account", "交易编码", 80}, {"futu_variety_type", "期货品种类别", 100},
    {"contract_kind", "合约类型", 80}, {"group_no", "组号", 60}, {"buy_std_amount", "买标准持仓", 0},
    {"sale_std_amount", "卖标准持仓", 0}, {"intra_std_amount", "品种内对冲标准持仓", 0},
    {"net_std_amount", "品种内单腿标准持仓", 0}, {"inter_std_amount", "品种间对冲标准持仓", 0},
    {"single_std_amount", "单腿标准持仓", 0}, {"variety_lock_margin", "品种内对锁保证金", 120},
    {"multivariety_lock_margin", "品种间对锁保证金", 120}, {"rem_single_margin", "剩余单腿保证金", 110},
    {"extra_margin", "附加保证金", 90}, {"open_margin", "开仓单位数量保证金金额", 150},
    {"drop_margin", "平仓委托冻结保证金", 130}, {"variety_total_margin", "品种总保证金", 100},
});

// Shared by the F3Group and F5Group grids; kMarginTeam is likewise shared by F3Team and F5Team.
const std::vector<Def> kMarginGroup = sequence({
    {"futures_account", "交易编码", 80}, {"commodity_group_name", "商品群名称", 90},
    {"pre_offer_margin", "优惠前保证金", 100}, {"prefer_spd_margin", "跨期优惠保证金", 110},
    {"buy_residual_pure_pricerisk", "多头纯粹价格风险", 120}, {"sell_residual_pure_pricerisk", "空头纯粹价格风险", 120},
    {"paid_in_margin", "实收保证金", 90}, {"prefer_spc_margin", "跨品种优惠保证金", 120},
    {"drop_frozen_margin", "平仓预冻结保证金", 120}, {"min_margin", "最小保证金", 90},
    {"margin_no_discount", "不优惠保证金", 100}, {"entrust_margin_no_discount", "不优惠委托保证金", 120},
});

const std::vector<Def> kMarginTeam = sequence({
    {"futures_account", "交易编码", 80}, {"commodity_team_name", "商品组名称", 90},
    {"commodity_group_name", "商品群名称", 90}, {"pre_offer_margin", "优惠前保证金", 100},
    {"buy_residual_pure_pricerisk", "多头纯粹价格风险", 120}, {"sell_residual_pure_pricerisk", "空头纯粹价格风险", 120},
    {"prefer_sp_radix", "跨期优惠基数", 100}, {"prefer_spd_margin", "跨期优惠保证金", 110},
    {"drop_frozen_margin", "平仓预冻结保证金", 120}, {"margin_no_discount", "不优惠保证金", 100},
    {"entrust_margin_no_discount", "不优惠委托保证金", 120},
});

const std::vector<Def> kMarginF4M3 = sequence({
    {"futures_account", "交易编码", 80}, {"product_code", "产品编码", 80}, {"hedge_type", "投机/套保类型", 100},
    {"commodity_group_name", "商品群名称", 90}, {"pre_offer_margin", "优惠前保证金", 100},
    {"locked_margin", "合约内对锁保证金", 120}, {"buy_margin", "买方向保证金", 100},
    {"sell_margin", "卖方向保证金", 100}, {"variety_lock_margin", "品种内对锁保证金", 120},
    {"variety_nav_margin", "品种净保证金", 0}, {"multivariety_lock_margin", "品种间对锁保证金", 120},
    {"sell_opt_lowest_risk", "卖方期权最低风险", 120}, {"sell_opt_premium", "卖方期权权利金", 110},
    {"exch_hold_margin", "交易所持仓保证金", 0}, {"variety_total_margin", "品种总保证金", 100},
    {"strategy_margin", "策略组合持仓保证金", 130}, {"delivery_margin", "交割月持仓保证金", 120},
    {"delivery_entrust_margin", "交割月委托保证金", 120}, {"span_entrust_margin", "组保委托保证金", 110},
});

const std::vector<Def> kMarginF4M1 = sequence({
    {"futures_account", "交易编码", 80}, {"arbit_code", "套利合约号", 90}, {"futu_exch_type", "交易类别", 80},
    {"entrust_bs", "买卖方向", 80}, {"weave_type", "组合类型", 80}, {"arbit_hedge_type", "组合投机/套保类型", 120},
    {"begin_amount", "期初数量", 80}, {"hold_margin", "持仓保证金", 90}, {"current_amount", "当前数量", 80},
    {"enable_amount", "可用数量", 80},
});

const std::vector<GridDef>& allGrids() {
    // A function-local static, built on the first call; holdColumns runs here once for each hold
    // grid. GridDef stores its columns by value, so each entry holds its own copy of the table.
    static const std::vector<GridDef> grids = {
        {"AdvGridEntrust", kEntrust},
        {"AdvGridQueryEntrust", kQueryEntrust},
        {"AdvGridQueryHisEntrust", kHisEntrust},
        {"AdvGridQueryBusin", kQueryBusin},
        {"AdvGridQueryHisBusin", kHisBusin},
        {"AdvGridQueryHold", holdColumns(true)},
        {"AdvGridQueryHoldF", holdColumns(false)},
        {"AdvGridBankReq", kBankReq},
        {"AdvGridQueryHisBank", kHisBank},
        {"AdvGridQueryCurrent", kQueryCurrent},
        {"AdvGridQueryArbitHold", kArbitHold},
        {"AdvGridEmergencyHold", kEmergencyHold},
        {"AdvGridCombHold", kCombHold},
        {"AdvGridCombEntrust", kCombEntrust},
        {"AdvGridOption", kOption},
        {"AdvGridOption_ExcuFlows", kExcuFlows},
        {"AdvColumn_OptSetResults", kOptSetResults},
        {"AdvColumn_OptSetFlows", kOptSetFlows},
        {"AdvGridPreService", kPreService},
        {"AdvGrid_SwapInsert", kSwapInsert},
        {"AdvGridMargin_F1", kMarginF1},
        {"AdvGridMargin_F2", kMarginF2},
        {"AdvGridMargin_F3Group", kMarginGroup},
        {"AdvGridMargin_F5Group", kMarginGroup},
        {"AdvGridMargin_F3Team", kMarginTeam},
        {"AdvGridMargin_F5Team", kMarginTeam},
        {"AdvGridMargin_F4M3", kMarginF4M3},
        {"AdvGridMargin_F4M1", kMarginF4M1},
    };
    return grids;
}

}  // namespace

// The name is matched exactly and case-sensitively against the table in order, and the search
// stops at the first hit. An unknown name gives an empty vector. Width and DesignWidth both start
// at the design width, DesignIndex counts list positions from 0, and the alignment comes from the
// column name.
std::vector<TGridColumn> designColumns(const QString& gridName) {
    std::vector<TGridColumn> out;
    for (const GridDef& g : allGrids()) {
        if (gridName != QLatin1String(g.grid)) continue;
        int i = 0;
        for (const Def& d : g.cols) {
            TGridColumn c;
            c.Tag = d.tag;
            c.Name = QString::fromLatin1(d.name);
            // Headers are Chinese literals, so they are decoded as UTF-8, while names are plain
            // Latin-1.
            c.Header = QString::fromUtf8(d.header);
            c.Width = c.DesignWidth = d.width;
            c.DesignIndex = i++;
            c.Alignment = alignFor(c.Name);
            out.push_back(std::move(c));
        }
        break;
    }
    return out;
}

// The names come in table order, and shared designs appear once under each of their names.
QStringList designedGrids() {
    QStringList names;
    for (const GridDef& g : allGrids()) names << QString::fromLatin1(g.grid);
    return names;
}

}  // namespace pravex::grid
