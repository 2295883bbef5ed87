#pragma once
// The chain's side panel: the underlying's summary (4 x 4 grid) and the
// selected option's full quote (8 x 4 grid), labels and value texts.
#include <QString>
#include <array>
#include <optional>

#include "data/StoreRecords.h"
#include "quotes/TRCPriceGrid.h"

namespace pravex::options {

struct DetailCell {
    int row;
    int column;
    const char* label;  // UTF-8 label in the column before the value
};

// Value cells of the underlying grid and of the option grid, in the order
// the texts below come.
extern const std::array<DetailCell, 7> kUnderlyingCells;
extern const std::array<DetailCell, 16> kOptionCells;

// Texts of the cells above; every value "-" without a quote.
std::array<QString, 7> UnderlyingDetailTexts(const std::optional<data::TQuoteRecord>& quote);
std::array<QString, 16> OptionDetailTexts(const std::optional<data::TQuoteRecord>& quote);

// Font colour of an option-grid value: prices against the previous
// settlement, change and change % by sign, "-" yellow, others styled.
quotes::FontColor OptionDetailColor(int index, const std::optional<data::TQuoteRecord>& quote);
// Font colour of an underlying-grid value by the same rules: last and
// settlement price against the previous settlement, change and change % by
// sign, "-" yellow; volumes, open interest and the previous settlement styled.
quotes::FontColor UnderlyingDetailColor(int index, const std::optional<data::TQuoteRecord>& quote);

}  // namespace pravex::options
