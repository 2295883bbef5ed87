#pragma once
// What a double click on a quote puts into the order panel: side, price and
// the price-link volume. Safe forms: a missing limit is no bound, the linked
// price is kept inside [down, up], no offset is added to a missing price, and
// a missing price leaves the price box empty, so a missing quote never turns
// into an order at a limit or into a market order ("0").
#include <QString>
#include <optional>

namespace pravex::quotes {

// A price-link line (DefaultAmount.csv): volumes and the price offset.
struct LinkLine {
    QString buyVolume;
    QString sellVolume;
    double offset = 0;
};

enum class FillSide { None, Buy, Sell };

struct FillResult {
    FillSide side = FillSide::None;  // None: direction and offset stay
    QString price;                   // empty when no price is known
    std::optional<QString> volume;   // set: the volume box gets this ("" clears it)
};

// A cell as a number ("-", empty and unreadable text give nothing).
std::optional<double> CellNumber(const QString& text);
// A limit cell: nothing for "-", empty, unreadable or 0 (no limit in the quote).
std::optional<double> LimitOf(const QString& text);
std::optional<double> LimitOf(double value);

// The linked price: price + offset for a buy, price - offset for a sell,
// rounded to the tick and kept inside the limits that exist.
double LinkedPrice(FillSide side, double price, double offset, std::optional<double> up,
                   std::optional<double> down, double tick);
QString PriceString(double price, double tick);

// The texts of the quote row that the double click reads.
struct QuoteRowCells {
    QString bid;      // BuyPrice1
    QString ask;      // SellPrice1
    QString last;     // CurrentPrice
    QString up;       // UpLimitPrice
    QString down;     // DownLimitPrice
};

// A double click on a contract board: column name decides the side.
FillResult BoardDoubleClickFill(const QString& columnName, const QuoteRowCells& row,
                                const std::optional<LinkLine>& link, double tick);

// Side of a board column: the bid means sell, the ask means buy.
FillSide SideOfBoardColumn(const QString& columnName);

// The plug-in message of a board double click: code;side;price;last;up;down;
QString BoardPluginMessage(const QString& code, const QString& columnName, const QuoteRowCells& row);
// The same with every "-;" as "0;".
QString ReplacedMessage(const QString& message);

}  // namespace pravex::quotes
