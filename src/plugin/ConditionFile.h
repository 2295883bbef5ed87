#pragma once
// 条件单.csv: the local condition orders kept between sessions in the user
// folder, one line of 29 fields per order. The condition plug-in owns the
// meaning of most fields; the host reads the file after the login (dropping
// orders of past trading days) and writes it back at exit.
//
// Lines are written with every field quoted (a contract or a text holding ","
// or a quote survives) through a temporary file renamed over the old one, so
// a crash while saving leaves the previous file whole. Reading accepts
// quoted and unquoted fields. A file another process holds locked is neither
// read nor written (logged).
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace pravex::plugin {

#pragma pack(push, 1)
// One condition order as the condition plug-in reads it (313 bytes, zero-filled).
struct TConditionItem {
    std::int32_t I0, I1;
    double Time2, Time3;  // date-times: days since 1899-12-30
    std::int32_t I4, I5;
    char ContractCode[129];
    char Direction[2];
    char Offset[2];
    std::int32_t I9;
    char T10[16];
    double F11;
    char T12[10];
    char T13[2];
    char T14[3];
    char TradingCode[13];
    char T16[16];
    char T17[16];
    std::int32_t I18, I19, I20;
    double F21;
    std::int32_t I22, I23;
    double F24, F25, F26;
    std::int32_t I27;
    std::int32_t TradeDate;  // yyyymmdd of the session that saved it
};
#pragma pack(pop)
static_assert(sizeof(TConditionItem) == 313, "condition item size");

inline constexpr char kConditionFileName[] = "条件单.csv";

// One line as an item; the trading date is the line's last field.
TConditionItem ParseConditionLine(const QString& line);
// One line: the 28 fields quoted, each followed by ",", then the trade date.
QString FormatConditionLine(const TConditionItem& item, int tradeDate);
// Fields of a line, quoted or not.
QStringList SplitConditionLine(const QString& line);

// Reads the file: the items of this trade date or later; nothing when the
// file is missing; none (logged) when another process holds it.
std::optional<std::vector<TConditionItem>> GetCondition(const QString& path, int tradeDate);
// Writes the items with this trade date; false (logged) when the file is
// held by another process or cannot be written. An empty path does nothing.
bool SaveCondition(const QString& path, const std::vector<TConditionItem>& items, int tradeDate);

}  // namespace pravex::plugin
