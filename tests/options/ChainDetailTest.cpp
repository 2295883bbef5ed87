// Font colours of the chain's side panel: the underlying's summary and the
// selected option's quote follow the same rules, cell by cell.
#include <gtest/gtest.h>

#include "ChainFixture.h"
#include "options/ChainDetail.h"

namespace pravex::options::test {
namespace {

using quotes::FontColor;

// Checks that UnderlyingDetailColor and OptionDetailColor give the same font colour for each value
// of the side panel, looking each value up by its own index in each grid. Every case builds one
// quote from last, previous settlement and settlement, and both functions must return the expected
// colour. A missing underlying quote must make every underlying cell yellow, and an index one past
// the underlying cells must come back Styled.
TEST(ChainDetail, UnderlyingAndOptionColoursTable) {
    // Index of a value in the underlying grid and in the option grid.
    struct Cell {
        const char* what;
        int underlying, option;
    };
    // Settlement sits at index 3 in the underlying grid but at 15 in the option grid, so each Cell
    // pairs the two indexes to keep both lookups on the same value.
    const Cell last{"last", 0, 0}, change{"change", 1, 1}, percent{"change %", 2, 2}, settle{"settlement", 3, 15},
        volume{"volume", 5, 3}, pre{"previous settlement", 6, 7};
    const struct {
        const char* what;
        double last, pre, settlement;
        Cell cell;
        FontColor expected;
    } cases[] = {
        {"above", 6100, 6000, 0, last, FontColor::Red},
        {"equal", 6000, 6000, 0, last, FontColor::White},
        {"below", 5900, 6000, 0, last, FontColor::Lime},
        {"up", 6100, 6000, 0, change, FontColor::Red},
        {"flat", 6000, 6000, 0, change, FontColor::White},
        {"down", 5900, 6000, 0, percent, FontColor::Lime},
        {"no previous settlement", 6000, 0, 0, change, FontColor::Yellow},
        {"settled above", 6000, 6000, 6050, settle, FontColor::Red},
        {"settled below", 6000, 6000, 5950, settle, FontColor::Lime},
        {"not settled", 6000, 6000, 0, settle, FontColor::Yellow},
        {"a volume", 6100, 6000, 0, volume, FontColor::Styled},
        {"the previous settlement itself", 6100, 6000, 0, pre, FontColor::Styled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " / " + c.cell.what);
        // The fixture derives PriceChange from last minus previous settlement, so 6100 against
        // 6000 gives +100, and a previous settlement of 0 gives 0, which the
        // no-previous-settlement case expects to show yellow.
        data::TQuoteRecord q = quote("SR602", c.last, 0, 0, c.pre);
        q.SettlementPrice = c.settlement;
        EXPECT_EQ(UnderlyingDetailColor(c.cell.underlying, q), c.expected);
        EXPECT_EQ(OptionDetailColor(c.cell.option, q), c.expected);
    }
    for (int i = 0; i < int(kUnderlyingCells.size()); ++i)
        EXPECT_EQ(UnderlyingDetailColor(i, std::nullopt), FontColor::Yellow) << "no quote: every value is \"-\"";
    EXPECT_EQ(UnderlyingDetailColor(int(kUnderlyingCells.size()), quote("SR602", 1, 0, 0, 1)), FontColor::Styled);
}

}  // namespace
}  // namespace pravex::options::test
