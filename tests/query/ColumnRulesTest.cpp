// Which columns of the query grids the main window's settings hide.
#include <gtest/gtest.h>

#include "query/ColumnRules.h"

using namespace pravex::query;

TEST(QueryColumnRules, EachSettingHidesOnlyItsOwnColumnOfItsOwnGrid) {
    struct Case {
        const char* grid;
        bool showFee, hideBuyBailRatio;
        QStringList hidden;
    } cases[] = {
        // The history trades grid: the commission only with the fee display.
        {"AdvGridQueryHisBusin", false, false, {"FareFee"}},
        {"AdvGridQueryHisBusin", true, false, {}},
        {"AdvGridQueryHisBusin", false, true, {"FareFee"}},
        {"AdvGridQueryHisBusin", true, true, {}},
        // The margin window: the buy ratio goes only when its setting says so.
        {"AdvGridQueryBail", false, false, {}},
        {"AdvGridQueryBail", true, false, {}},
        {"AdvGridQueryBail", false, true, {"BuyRatio"}},
        {"AdvGridQueryBail", true, true, {"BuyRatio"}},
        // The other history grids and the fee window keep every column.
        {"AdvGridQueryHisEntrust", false, true, {}},
        {"AdvGridQueryHisBank", false, true, {}},
        {"AdvGridQueryFare", false, true, {}},
    };
    for (const Case& c : cases) {
        QueryColumnSettings s;
        s.showFee = c.showFee;
        s.hideBuyBailRatio = c.hideBuyBailRatio;
        EXPECT_EQ(HiddenQueryColumns(QString::fromLatin1(c.grid), s), c.hidden)
            << c.grid << " fee " << c.showFee << " ratio " << c.hideBuyBailRatio;
    }
}
