/*
 * Defines the grid's column table, one entry per col tag in tag order, so kChainColumns[c]
 * describes column c: the name that heads its section in the style file, the shown header and the
 * design width.
 */
#include "options/ChainColumns.h"

namespace pravex::options {

// Hidden columns (previous settlements, limits, codes) have an empty header and width 0;
// ChainStyle tells them apart by the empty header.
const std::array<ChainColumn, col::Count> kChainColumns = {{
    {"CLastPrice", "最新价", 59},    {"CBuyPrice", "买价", 50},       {"CBuyAmount", "买量", 46},
    {"CSellPrice", "卖价", 50},      {"CSellAmount", "卖量", 52},     {"CDirection", "涨跌", 48},
    {"CHoldAmount", "持仓量", 52},   {"CBusinessAmount", "成交量", 59}, {"ExecutePrice", "执行价", 65},
    {"PLastPrice", "最新价", 55},    {"PBuyPrice", "买价", 43},       {"PBuyAmount", "买量", 50},
    {"PSellPrice", "卖价", 42},      {"PSellAmount", "卖量", 42},     {"PDirection", "涨跌", 43},
    {"PHoldAmount", "持仓量", 57},   {"PBusinessAmount", "成交量", 60}, {"CPreSquarePrice", "", 0},
    {"PPreSquarePrice", "", 0},      {"CUpPrice", "", 0},             {"CDownPrice", "", 0},
    {"PUpPrice", "", 0},             {"PDownPrice", "", 0},           {"CCode", "", 0},
    {"PCode", "", 0},
}};

}  // namespace pravex::options
