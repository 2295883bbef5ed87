#pragma once
// The boxes of the two hedge setting dialogs, "期权对冲设置" (TfrmSetOptCode)
// and "期货对冲设置" (TfrmSetOptfutCode), and how each follows the others:
// the dialogs show this state and hand every change of a box to it, so the
// rules are tested without widgets. Any thread (one dialog's logic on one).
#include <QString>
#include <QStringList>
#include <functional>

#include "options/exercise/HedgeRules.h"

namespace pravex::options {

// A combo box as the dialog shows it: its items, the chosen one (-1 none), enabled or not.
struct HedgeBox {
    QStringList Items;
    int Index = -1;
    bool Enabled = false;
    QString Current() const { return Index >= 0 && Index < Items.size() ? Items[Index] : QString(); }
    void Choose(const QString& item) { Index = int(Items.indexOf(item)); }
    void Clear() { Items.clear(); Index = -1; }
};

// What the hedge window hands a setting dialog: the exchange, the contract
// of the row ("!" on the product row), and the window's own product and
// series choices with their lists.
struct HedgeDialogContext {
    QString Exchange;  // "F2", "F3", "F5", "F6"
    QString Code;      // the contract, or "!" for the product row
    QString Product, Series;        // of the row's contract, or the window's current ones
    QStringList Products;           // the window's product list
    QStringList WindowSeries;       // the window's series list
    std::function<QStringList(const QString& product)> SeriesOf;  // underlying series of a product here
    bool productRow() const { return Code == QLatin1String("!"); }
};

// "期权对冲设置". Types by exchange: "0", "1" and "6" on F2, "0" and "1" on
// F6, "0", "1" and "2" elsewhere. A contract row sets that contract; the
// product row of F2 sets type 0 for a product or a series and types 1 and
// 6 for a product.
class SetOptCodeLogic {
public:
    explicit SetOptCodeLogic(HedgeDialogContext context);

    HedgeBox Type, Granularity, Product, Series, Hedge;
    QString Code;
    bool CodeEnabled = false;
    QString Amount;
    bool AmountEnabled = false;

    char TypeCode() const;  // '\0' without a type
    void TypeChanged(int index);
    void GranularityChanged(int index);
    void ProductChanged(int index);
    // Opening the series list fills it with the chosen product's series.
    void SeriesOpened();
    void HedgeChanged(int index);
    void AmountEdited(const QString& text) { Amount = text; }

    // The first failing check's message (translated), empty when all pass.
    QString Check() const;
    // The request of a dialog whose checks passed.
    HedgeSetInput Request() const;

private:
    bool dalian() const { return ctx_.Exchange == QLatin1String("F2"); }
    bool guangzhou() const { return ctx_.Exchange == QLatin1String("F6"); }
    HedgeDialogContext ctx_;
};

// "期货对冲设置" (Dalian futures, type 7): granularity "交易编码", "品种" or
// "合约". A contract row fixes the product; the product row leaves the
// product to choose and sets no quantity.
class SetOptfutCodeLogic {
public:
    // `productOf` gives the product of a typed contract code (empty when unknown).
    SetOptfutCodeLogic(HedgeDialogContext context, std::function<QString(const QString& code)> productOf);

    HedgeBox Granularity, Product, Hedge;
    QString Code;
    bool CodeEnabled = false;
    QString Amount;
    bool AmountEnabled = false;

    void HedgeChanged(int index);
    QString Check() const;
    HedgeSetInput Request() const;

private:
    HedgeDialogContext ctx_;
    std::function<QString(const QString&)> productOf_;
};

// The products of Dalian whose monthly-average contracts have no product-level futures hedge.
bool FuturesProductRowAllowed(const QString& product);

}  // namespace pravex::options
