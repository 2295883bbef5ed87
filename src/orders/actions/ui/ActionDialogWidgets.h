#pragma once
// The dialogs of the order actions as thin Qt widgets over the checks of
// DialogChecks.h: TfrmModiPrice ("撤单改价"), TfrmHoldDone ("反向开仓",
// "市价反手", "快捷平仓") and TfrmLockHold ("锁仓").
#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "orders/actions/ActionDialogs.h"
#include "vendor/records/EntrustOrder.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace pravex::actions::ui {

// How the dialogs show a refused input (a warning box by default; tests record it).
using WarnFn = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
void ShowWarning(QWidget* parent, const QString& title, const QString& text);

class TfrmModiPrice final : public QDialog {
    Q_OBJECT
public:
    TfrmModiPrice(const ModiPriceInput& in, QWidget* parent = nullptr, WarnFn warn = ShowWarning);
    ModiPriceResult result() const;
    // "确定": closes with Accepted only when the entries pass.
    void confirm();

    QLineEdit* edtPrice;
    QLineEdit* edtVolume;
    QPushButton* btnOk;

private:
    ModiPriceInput in_;
    WarnFn warn_;
};

class TfrmHoldDone final : public QDialog {
    Q_OBJECT
public:
    TfrmHoldDone(const HoldDoneInput& in, QWidget* parent = nullptr, WarnFn warn = ShowWarning);
    HoldDoneResult result() const;
    void confirm();

    QLineEdit* edtPrice;
    QLineEdit* edtVolume;
    QCheckBox* chkHedge;
    QPushButton* btnOk;

private:
    HoldDoneInput in_;
    WarnFn warn_;
};

// One line of the lock dialog's position table.
struct LockHoldLine {
    QString EntrustCode;
    int BHoldAmount = 0;
    int SHoldAmount = 0;
    QString Hedge;  // "投机" / "套保"
    int TodayBuyOpen = 0;
    int TodaySellOpen = 0;
};

class TfrmLockHold final : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        std::function<std::vector<LockHoldLine>()> positions;  // "刷新持仓"
        // Price, up and down limit of a direction ('1' buy: ask, '2' sell: bid).
        std::function<std::optional<std::array<double, 3>>(const QString& code, char direction)> quote;
        // "下单" after the checks: the order and today's long/short openings.
        std::function<void(const TEntrustOrderReq& order, int todayLongOpen, int todayShortOpen)> send;
    };
    TfrmLockHold(const LockHoldInput& in, Hooks hooks, QWidget* parent = nullptr, WarnFn warn = ShowWarning);

    void reload();
    // A double click on the long (column 1) or short (column 2) cell of a row.
    void pick(int row, bool longSide);
    void placeOrder();

    QTableWidget* grdHold;
    QLineEdit* edtCode;
    QLineEdit* edtTradingCode;
    QLineEdit* edtDirection;
    QLineEdit* edtOffset;
    QLineEdit* edtPrice;
    QLineEdit* edtVolume;
    QCheckBox* chkHedge;

private:
    LockHoldInput in_;
    Hooks hooks_;
    WarnFn warn_;
    std::vector<LockHoldLine> lines_;
    char direction_ = 0, offset_ = 0;
    double upLimit_ = 0, downLimit_ = 0;
    int todayLong_ = 0, todayShort_ = 0;
};

// IActionDialogs over the widgets, modal on `parent`.
class QtActionDialogs final : public IActionDialogs {
public:
    QtActionDialogs(QWidget* parent, TfrmLockHold::Hooks lockHooks) : parent_(parent), lockHooks_(std::move(lockHooks)) {}
    std::optional<ModiPriceResult> ModiPrice(const ModiPriceInput& in) override;
    std::optional<HoldDoneResult> HoldDone(const HoldDoneInput& in) override;
    void LockHold(const LockHoldInput& in) override;

private:
    QWidget* parent_;
    TfrmLockHold::Hooks lockHooks_;
};

}  // namespace pravex::actions::ui
