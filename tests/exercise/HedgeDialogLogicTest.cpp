// The boxes of the two hedge setting dialogs: how the type, granularity,
// product, series, hedge and quantity follow each other, the checks and the
// requests they build.
#include <gtest/gtest.h>

#include "options/exercise/HedgeDialogLogic.h"

namespace pravex::options {
namespace {

// Turns UTF-8 literals into a QStringList to compare with a box's items.
QStringList L(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* i : items) out << QString::fromUtf8(i);
    return out;
}

// A dialog context for a window on `exchange` with row `code`. Product m and series m2603 are
// preselected and products m and c are offered. SeriesOf returns c2603 for c and m's two series
// for anything else, so a product change shows in the series list.
HedgeDialogContext context(const char* exchange, const char* code) {
    HedgeDialogContext c;
    c.Exchange = QString::fromLatin1(exchange);
    c.Code = QString::fromLatin1(code);
    c.Product = QStringLiteral("m");
    c.Series = QStringLiteral("m2603");
    c.Products = {QStringLiteral("m"), QStringLiteral("c")};
    c.WindowSeries = {QStringLiteral("m2603"), QStringLiteral("m2604")};
    c.SeriesOf = [](const QString& product) {
        return product == QLatin1String("c") ? QStringList{QStringLiteral("c2603")} : QStringList{QStringLiteral("m2603"), QStringLiteral("m2604")};
    };
    return c;
}

// Right after construction no type is chosen, and the type list depends on the exchange: F2 adds
// type 6, F3 adds type 2, F6 has only the first two. F2 and F3 fix the granularity to 合约, while F6
// lists two with none chosen. Granularity, product, series and code start disabled; the hedge box
// is enabled only on F2, the quantity on F2 and F3. The product list puts "!" ahead of the
// window's products.
TEST(HedgeDialogLogic, TypesAndTheContractRowByExchange) {
    const struct {
        const char* exchange;
        std::initializer_list<const char*> types;
        std::initializer_list<const char*> granularities;
        int granularity;
        bool hedgeEnabled, amountEnabled;
    } cases[] = {
        {"F2", {"0 行权前期权对冲", "1 履约后期货对冲", "6 行权后期货对冲"}, {"合约"}, 0, true, true},
        {"F3", {"0 行权前期权对冲", "1 履约后期货对冲", "2 保留期权仓位"}, {"合约"}, 0, false, true},
        {"F6", {"0 行权前期权对冲", "1 履约后期货对冲"}, {"交易编码", "合约"}, -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exchange);
        const SetOptCodeLogic l(context(c.exchange, "m2603-C-3000"));
        EXPECT_EQ(l.Type.Items, L(c.types));
        EXPECT_EQ(l.Type.Index, -1);
        EXPECT_TRUE(l.Type.Enabled);
        EXPECT_EQ(l.Granularity.Items, L(c.granularities));
        EXPECT_EQ(l.Granularity.Index, c.granularity);
        EXPECT_FALSE(l.Granularity.Enabled);
        EXPECT_EQ(l.Product.Items, L({"!", "m", "c"}));
        EXPECT_EQ(l.Product.Current(), QStringLiteral("m"));
        EXPECT_FALSE(l.Product.Enabled);
        EXPECT_EQ(l.Series.Current(), QStringLiteral("m2603"));
        EXPECT_FALSE(l.Series.Enabled);
        EXPECT_EQ(l.Code, QStringLiteral("m2603-C-3000"));
        EXPECT_FALSE(l.CodeEnabled);
        EXPECT_EQ(l.Hedge.Current(), QStringLiteral("是"));
        EXPECT_EQ(l.Hedge.Enabled, c.hedgeEnabled);
        EXPECT_EQ(l.AmountEnabled, c.amountEnabled);
    }
}

// Guangzhou: the type chooses the granularity and whether "是否对冲" may change.
TEST(HedgeDialogLogic, GuangzhouTypeChoosesTheGranularity) {
    SetOptCodeLogic l(context("F6", "si2603-C-9000"));
    // Type 0 picks 合约 and lets the hedge choice change.
    l.TypeChanged(0);
    EXPECT_EQ(l.Granularity.Current(), QStringLiteral("合约"));
    EXPECT_TRUE(l.Hedge.Enabled);
    // Type 1 switches to 交易编码 and disables both the hedge choice and the quantity, so the request
    // keeps the row's code and carries amount 0.
    l.TypeChanged(1);
    EXPECT_EQ(l.Granularity.Current(), QStringLiteral("交易编码"));
    EXPECT_FALSE(l.Hedge.Enabled);
    EXPECT_FALSE(l.AmountEnabled);
    EXPECT_EQ(l.Check(), QString());
    const HedgeSetInput in = l.Request();
    EXPECT_EQ(in.Type, '1');
    EXPECT_EQ(in.Code, QStringLiteral("si2603-C-9000"));
    EXPECT_EQ(in.Amount, 0);
}

// Dalian, a contract: only a wanted hedge before exercise has a quantity;
// the types after the first go by the contract's series.
TEST(HedgeDialogLogic, DalianContractQuantityAndSeriesCode) {
    SetOptCodeLogic l(context("F2", "m2603-C-3000"));
    // A wanted hedge before exercise needs a quantity, so the check fails until one is typed.
    l.TypeChanged(0);
    EXPECT_TRUE(l.AmountEnabled);
    EXPECT_EQ(l.Check(), QStringLiteral("请检查对冲数量！"));
    l.AmountEdited(QStringLiteral("5"));
    EXPECT_EQ(l.Check(), QString());
    EXPECT_EQ(l.Request().Code, QStringLiteral("m2603-C-3000"));
    EXPECT_EQ(l.Request().Amount, 5);
    // Index 0 of the hedge box is the no answer: it disables and empties the quantity, and the
    // request's Hedge is false. Index 1 enables the quantity again.
    l.HedgeChanged(0);
    EXPECT_FALSE(l.AmountEnabled);
    EXPECT_TRUE(l.Amount.isEmpty());
    EXPECT_FALSE(l.Request().Hedge);
    l.HedgeChanged(1);
    EXPECT_TRUE(l.AmountEnabled);
    l.TypeChanged(2);  // "6 行权后期货对冲"
    // Type 6 takes no quantity and is sent with the contract's series as its code, plus the
    // window's product and series.
    EXPECT_FALSE(l.AmountEnabled);
    const HedgeSetInput in = l.Request();
    EXPECT_EQ(in.Type, '6');
    EXPECT_EQ(in.Code, QStringLiteral("m2603"));
    EXPECT_EQ(in.Product, QStringLiteral("m"));
    EXPECT_EQ(in.Series, QStringLiteral("m2603"));
}

// Dalian's product row: type 0 for a product or a series, the others for a product.
TEST(HedgeDialogLogic, DalianProductRowByProductOrSeries) {
    SetOptCodeLogic l(context("F2", "!"));
    // On the product row "!" neither code nor quantity can be edited, and with no type chosen the
    // check asks for one.
    EXPECT_FALSE(l.CodeEnabled);
    EXPECT_FALSE(l.AmountEnabled);
    EXPECT_EQ(l.Check(), QStringLiteral("请选择对冲类型！"));
    // Type 0 offers 品种 and 系列 with none chosen. The product list stays empty until a granularity
    // is picked.
    l.TypeChanged(0);
    EXPECT_EQ(l.Granularity.Items, L({"品种", "系列"}));
    EXPECT_EQ(l.Granularity.Index, -1);
    EXPECT_TRUE(l.Granularity.Enabled);
    EXPECT_TRUE(l.Product.Enabled);
    EXPECT_TRUE(l.Product.Items.isEmpty());
    EXPECT_TRUE(l.Series.Enabled);
    EXPECT_EQ(l.Check(), QStringLiteral("请选择对冲粒度！"));

    l.GranularityChanged(1);  // "系列": the window's product and series preselected
    EXPECT_EQ(l.Product.Current(), QStringLiteral("m"));
    EXPECT_EQ(l.Series.Current(), QStringLiteral("m2603"));
    EXPECT_TRUE(l.Series.Enabled);
    l.ProductChanged(1);  // "c": its series when the list opens
    // A product change empties the series list. SeriesOpened fills it through SeriesOf, and the
    // check fails until a series is chosen.
    EXPECT_TRUE(l.Series.Items.isEmpty());
    EXPECT_EQ(l.Check(), QStringLiteral("请选择期权系列！"));
    l.SeriesOpened();
    EXPECT_EQ(l.Series.Items, QStringList{QStringLiteral("c2603")});
    // Set directly, in place of the user's pick from the opened list.
    l.Series.Index = 0;
    EXPECT_EQ(l.Check(), QString());
    // The product row keeps "!" as its code and sends amount 0.
    HedgeSetInput in = l.Request();
    EXPECT_EQ(in.Code, QStringLiteral("!"));
    EXPECT_EQ(in.Type, '0');
    EXPECT_EQ(in.Product, QStringLiteral("c"));
    EXPECT_EQ(in.Series, QStringLiteral("c2603"));
    EXPECT_EQ(in.Amount, 0);

    l.GranularityChanged(0);  // "品种": the product only
    EXPECT_EQ(l.Product.Current(), QStringLiteral("m"));
    // With 品种 the series box is off and the request sends an empty series.
    EXPECT_FALSE(l.Series.Enabled);
    EXPECT_EQ(l.Check(), QString());
    EXPECT_EQ(l.Request().Series, QString());

    // A product-level type after exercise: product fixed to the window's, "!" sent as the code.
    l.TypeChanged(1);
    // Type 1 narrows the granularity to 品种 alone, chosen and fixed. It brings back the full list
    // with "!" and the window's product current.
    EXPECT_EQ(l.Granularity.Items, QStringList{QStringLiteral("品种")});
    EXPECT_EQ(l.Granularity.Index, 0);
    EXPECT_FALSE(l.Granularity.Enabled);
    EXPECT_EQ(l.Product.Items, L({"!", "m", "c"}));
    EXPECT_EQ(l.Product.Current(), QStringLiteral("m"));
    EXPECT_FALSE(l.Series.Enabled);
    EXPECT_EQ(l.Check(), QString());
    in = l.Request();
    EXPECT_EQ(in.Type, '1');
    EXPECT_EQ(in.Code, QStringLiteral("!"));
    EXPECT_EQ(in.Product, QStringLiteral("m"));
}

TEST(HedgeDialogLogic, FuturesDialogChecksInOrder) {
    // Maps a code to its product: codes starting with m belong to m, all others to c.
    const auto productOf = [](const QString& code) { return code.startsWith(QLatin1String("m")) ? QStringLiteral("m") : QStringLiteral("c"); };
    // On a contract row the product comes from the code through productOf and is fixed; the
    // quantity is editable.
    SetOptfutCodeLogic row(context("F2", "m2603"), productOf);
    EXPECT_EQ(row.Product.Current(), QStringLiteral("m"));
    EXPECT_FALSE(row.Product.Enabled);
    EXPECT_TRUE(row.AmountEnabled);
    const struct {
        const char* what;
        int granularity;
        const char* amount;
        const char* error;
    } steps[] = {
        {"no granularity", -1, "3", "请选择对冲粒度！"},
        {"no quantity", 2, "", "请检查对冲数量！"},
        {"zero", 2, "0", "请检查对冲数量！"},
        {"set", 2, "3", ""},
    };
    // Each step sets the boxes directly and runs Check. The granularity is checked before the
    // quantity, and 0 is refused like an empty quantity.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        row.Granularity.Index = s.granularity;
        row.Amount = QString::fromLatin1(s.amount);
        EXPECT_EQ(row.Check(), QString::fromUtf8(s.error));
    }
    // Uses the last step's state: type 7, the row's code, the product from productOf and quantity
    // 3.
    const HedgeSetInput in = row.Request();
    EXPECT_EQ(in.Type, '7');
    EXPECT_EQ(in.Code, QStringLiteral("m2603"));
    EXPECT_EQ(in.Product, QStringLiteral("m"));
    EXPECT_EQ(in.Amount, 3);

    // The product row: the product to choose, no quantity; a typed code must be of that product.
    SetOptfutCodeLogic product(context("F2", "!"), productOf);
    EXPECT_TRUE(product.Product.Enabled);
    EXPECT_FALSE(product.AmountEnabled);
    // The product is checked before the code. Once a code may be typed it must be non-empty and
    // productOf must give the chosen product, so m2603 is refused against c.
    product.Granularity.Index = 1;
    product.Product.Index = -1;
    EXPECT_EQ(product.Check(), QStringLiteral("请选择合约品种！"));
    product.Product.Index = 1;  // "c"
    product.CodeEnabled = true;
    product.Code.clear();
    EXPECT_EQ(product.Check(), QStringLiteral("请检查合约代码！"));
    product.Code = QStringLiteral("m2603");
    EXPECT_EQ(product.Check(), QStringLiteral("请检查合约与品种对应关系！"));
    product.Code = QStringLiteral("c2603");
    EXPECT_EQ(product.Check(), QString());
    // The no answer reaches the request as Hedge false.
    product.HedgeChanged(0);
    EXPECT_FALSE(product.Request().Hedge);

    // Which products get a futures product row; only these two cases are pinned.
    EXPECT_FALSE(FuturesProductRowAllowed(QStringLiteral("ppF")));
    EXPECT_TRUE(FuturesProductRowAllowed(QStringLiteral("m")));
}

}  // namespace
}  // namespace pravex::options
