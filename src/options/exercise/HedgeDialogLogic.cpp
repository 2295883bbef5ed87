/*
 * Holds the state of the two hedge setting dialogs as plain boxes and rewires them when the user
 * changes one. A dialog builds the logic from its context and forwards every combo change to the
 * matching *Changed method. It shows the resulting items, indexes and enabled flags. On submit it
 * calls Check and, when that returns empty, Request to get the HedgeSetInput. The option dialog's
 * rules depend on the exchange (F2 and F6 differ) and on whether the row is the "!" product row,
 * while the futures dialog always sends type '7'.
 */
#include "options/exercise/HedgeDialogLogic.h"

#include "i18n/Translation.h"
#include "options/exercise/ExerciseRules.h"

namespace pravex::options {
namespace {

QString tr(const char* text) { return i18n::Translator::current().GetTransInfo(QString::fromUtf8(text)); }

// Items read as the code, a space and the type text; TypeCode relies on the code being the first
// character.
QString typeItem(char code) { return QChar::fromLatin1(code) + QStringLiteral(" ") + HedgeTypeText(code); }

QStringList yesNo() { return {tr("否"), tr("是")}; }

}  // namespace

SetOptCodeLogic::SetOptCodeLogic(HedgeDialogContext context) : ctx_(std::move(context)) {
    Type.Items = {typeItem('0'), typeItem('1')};
    // The third type is the futures hedge after exercise on Dalian, none on Guangzhou.
    if (dalian()) Type.Items << typeItem('6');
    else if (!guangzhou()) Type.Items << typeItem('2');
    Type.Enabled = true;
    Hedge.Items = yesNo();
    // Index 1 is the second item of yesNo, so the hedge flag starts as yes.
    Hedge.Index = 1;
    Hedge.Enabled = dalian();
    Code = ctx_.Code;
    // On the product row, granularity, product and series stay empty until TypeChanged fills them.
    if (ctx_.productRow()) return;  // granularity, product and series follow the type
    if (guangzhou()) {
        Granularity.Items = {tr("交易编码"), tr("合约")};
    } else {
        Granularity.Items = {tr("合约")};
        Granularity.Index = 0;
    }
    // The leading "!" item stands for the product level. Choose leaves the index at -1 when the
    // context product is not in the list.
    Product.Items = QStringList{QStringLiteral("!")} + ctx_.Products;
    Product.Choose(ctx_.Product);
    // When the context series is not in the window's list, the box holds that series alone so it
    // can still be chosen.
    Series.Items = ctx_.WindowSeries.contains(ctx_.Series) ? ctx_.WindowSeries : QStringList{ctx_.Series};
    Series.Choose(ctx_.Series);
    AmountEnabled = !guangzhou();
}

char SetOptCodeLogic::TypeCode() const {
    const QString t = Type.Current();
    // An empty current item (index -1) yields '\0', which matches none of the type codes.
    return t.isEmpty() ? '\0' : t.at(0).toLatin1();
}

void SetOptCodeLogic::TypeChanged(int index) {
    Type.Index = index;
    const char type = TypeCode();
    // On F6, type '0' selects contract granularity and keeps the hedge box; other types switch to
    // trading-code granularity and disable it. Choose gives -1 if the item is not in the list.
    if (guangzhou()) {
        Granularity.Choose(type == '0' ? tr("合约") : tr("交易编码"));
        Hedge.Enabled = type == '0';
        return;
    }
    // On the F2 product row, type '0' lets the user pick product or series level afresh. Other
    // types are fixed to product level with the context product preselected. Neither case sets a
    // quantity.
    if (dalian() && ctx_.productRow()) {
        CodeEnabled = false;
        Amount.clear();
        AmountEnabled = false;
        if (type == '0') {
            // A hedge before exercise for a whole product or for one series.
            Granularity.Items = {tr("品种"), tr("系列")};
            Granularity.Index = -1;
            Granularity.Enabled = true;
            Product.Clear();
            Product.Enabled = true;
            Series.Clear();
            Series.Enabled = true;
        } else {
            Granularity.Items = {tr("品种")};
            Granularity.Index = 0;
            Granularity.Enabled = false;
            Product.Items = QStringList{QStringLiteral("!")} + ctx_.Products;
            Product.Choose(ctx_.Product);
            Series.Clear();
            Series.Enabled = false;
        }
        return;
    }
    // A contract: only a wanted hedge before exercise has a quantity.
    const bool amount = type == '0' && Hedge.Index == 1;
    // Example: type '0' with hedge index 1 keeps the quantity box, while switching to type '1'
    // clears and disables it.
    if (!amount) Amount.clear();
    AmountEnabled = amount;
}

void SetOptCodeLogic::GranularityChanged(int index) {
    Granularity.Index = index;
    // Any granularity change drops the product choice and the series list, so no stale series
    // survives. For granularities other than series or product the method stops after this reset.
    Product.Index = -1;
    Series.Clear();
    CodeEnabled = false;
    const QString g = Granularity.Current();
    if (g != tr("系列") && g != tr("品种")) return;
    // The list is filled from the context, without the "!" item, only when it is empty; an
    // existing list is kept.
    if (Product.Items.isEmpty()) Product.Items = ctx_.Products;
    Product.Enabled = true;
    Product.Choose(ctx_.Product);
    Series.Enabled = g == tr("系列");
    if (Series.Enabled) {
        Series.Items = ctx_.WindowSeries;
        Series.Choose(ctx_.Series);
    }
}

void SetOptCodeLogic::ProductChanged(int index) {
    Product.Index = index;
    Series.Clear();
}

void SetOptCodeLogic::SeriesOpened() {
    // The list is filled lazily, only when it is empty and a callback exists. ProductChanged
    // empties it, so a new product gets fresh series.
    if (Series.Items.isEmpty() && ctx_.SeriesOf) Series.Items = ctx_.SeriesOf(Product.Current());
}

void SetOptCodeLogic::HedgeChanged(int index) {
    Hedge.Index = index;
    if (index == 0) {
        Amount.clear();
        AmountEnabled = false;
    } else if (index == 1 && TypeCode() == '0' && Granularity.Current() == tr("合约") && !guangzhou()) {
        Amount.clear();
        AmountEnabled = true;
    }
}

QString SetOptCodeLogic::Check() const {
    // Copies the box state into HedgeDialogState so the shared checks of CheckHedgeDialog decide.
    // Code is not checked here.
    HedgeDialogState s;
    s.TypeIndex = Type.Index;
    s.GranularityIndex = Granularity.Index;
    s.ProductEnabled = Product.Enabled;
    s.ProductIndex = Product.Index;
    s.SeriesEnabled = Series.Enabled;
    s.SeriesIndex = Series.Index;
    s.HedgeEnabled = Hedge.Enabled;
    s.HedgeIndex = Hedge.Index;
    s.AmountEnabled = AmountEnabled;
    s.AmountText = Amount;
    return CheckHedgeDialog(s);
}

HedgeSetInput SetOptCodeLogic::Request() const {
    HedgeSetInput in;
    in.Exchange = ctx_.Exchange;
    in.Type = TypeCode();
    // Dalian keeps the types after the first by series; a product-level one
    // has no series and goes by "!" like every product-level setting.
    if (dalian() && in.Type != '0') in.Code = Series.Current().isEmpty() ? QStringLiteral("!") : Series.Current();
    else in.Code = Code;
    // Amount.toInt() relies on Check having accepted the text. A disabled quantity is sent as 0.
    in.Amount = AmountEnabled ? Amount.toInt() : 0;
    in.Product = Product.Current();
    in.Series = Series.Current();
    in.Hedge = Hedge.Index == 1;
    return in;
}

SetOptfutCodeLogic::SetOptfutCodeLogic(HedgeDialogContext context, std::function<QString(const QString&)> productOf)
    : ctx_(std::move(context)), productOf_(std::move(productOf)) {
    Granularity.Items = {tr("交易编码"), tr("品种"), tr("合约")};
    Granularity.Enabled = true;
    Hedge.Items = yesNo();
    Hedge.Index = 1;
    Hedge.Enabled = true;
    Product.Items = ctx_.Products;
    Product.Choose(ctx_.Product);
    Code = ctx_.Code;
    // The product row leaves the product to choose and sets no quantity.
    Product.Enabled = ctx_.productRow();
    AmountEnabled = !ctx_.productRow();
}

void SetOptfutCodeLogic::HedgeChanged(int index) {
    Hedge.Index = index;
    // Index 0, a cleared index or the product row all clear and disable the quantity.
    if (index != 1 || ctx_.productRow()) {
        Amount.clear();
        AmountEnabled = false;
    } else {
        AmountEnabled = true;
    }
}

QString SetOptfutCodeLogic::Check() const {
    if (Granularity.Index < 0) return tr("请选择对冲粒度！");
    if (Product.Enabled && Product.Index < 0) return tr("请选择合约品种！");
    if (CodeEnabled && Code.trimmed().isEmpty()) return tr("请检查合约代码！");
    if (Hedge.Enabled && Hedge.Index < 0) return tr("请选择是否对冲！");
    if (AmountEnabled) {
        const std::optional<int> n = ParseLots(Amount);
        if (!n || *n <= 0) return tr("请检查对冲数量！");
    }
    // Runs last, and only when product and code are both enabled and productOf_ is set. An unknown
    // code gives empty text, which differs from any non-empty chosen product.
    if (Product.Enabled && CodeEnabled && productOf_ && productOf_(Code.trimmed()) != Product.Current())
        return tr("请检查合约与品种对应关系！");
    return {};
}

HedgeSetInput SetOptfutCodeLogic::Request() const {
    HedgeSetInput in;
    in.Exchange = ctx_.Exchange;
    // The futures dialog sets only type '7', and its request leaves the series empty.
    in.Type = '7';
    in.Code = Code.trimmed();
    in.Amount = AmountEnabled ? Amount.toInt() : 0;
    in.Product = Product.Current();
    in.Hedge = Hedge.Index == 1;
    return in;
}

bool FuturesProductRowAllowed(const QString& product) {
    // Their monthly-average contracts ("*月均价合约不支持品种层级对冲").
    static const QStringList kMonthlyAverage{QStringLiteral("0lF"), QStringLiteral("0vF"), QStringLiteral("ppF")};
    // Returns false only for the three listed product codes. Any other product, including an empty
    // one, is allowed.
    return !kMonthlyAverage.contains(product);
}

}  // namespace pravex::options
