#pragma once
// The order panel (pnlEntrustInput): thin widgets over TEntrustTicket. Every
// user action goes to the ticket; every change of the ticket is mirrored
// back into the controls.
#include <QWidget>
#include <QList>
#include <map>

#include "orders/EntrustTicket.h"

class QComboBox;
class QLineEdit;
class QLabel;
class QCheckBox;
class QPushButton;
class QToolButton;
class QBoxLayout;

namespace pravex::orders::ui {

// Main: the panel of the main window. Mini: the mini order window's copy,
// always laid out top to bottom, with "下单" and "市价下单" only.
enum class PanelRole { Main, Mini };

class TEntrustInputPanel : public QWidget {
    Q_OBJECT
public:
    explicit TEntrustInputPanel(TEntrustTicket& ticket, QWidget* parent = nullptr, PanelRole role = PanelRole::Main);

    // Lays the fields out in the stored order and style and shows the buttons the preferences ask for.
    void SetEntrustOrder();

    QComboBox* cbbEntrustCode = nullptr;
    QComboBox* cbbFutuAccount = nullptr;
    QComboBox* cbbEntrustBS = nullptr;
    QComboBox* cbbEntrustKP = nullptr;
    QLineEdit* edtEntrustPrice = nullptr;
    QLineEdit* edtProductPrice = nullptr;
    QLabel* lblProductPrice = nullptr;
    QLineEdit* edtEntrustAmount = nullptr;
    QCheckBox* chkHedge = nullptr;
    QLabel* lblHedge = nullptr;
    QLabel* lblEntrustPrice = nullptr;
    QToolButton* udEntrustPriceUp = nullptr;
    QToolButton* udEntrustPriceDown = nullptr;
    QToolButton* udEntrustAmountUp = nullptr;
    QToolButton* udEntrustAmountDown = nullptr;
    QLineEdit* lbledtBuyPrice = nullptr;
    QLineEdit* lbledtSellPrice = nullptr;
    QLineEdit* lbledtUpLimit = nullptr;
    QLineEdit* lbledtDownLimit = nullptr;
    QLineEdit* lbledtEnableMoney = nullptr;
    QLineEdit* lbledtHoldInfo = nullptr;
    QLineEdit* lbledtEnableAmount = nullptr;
    QLineEdit* lbledtMaxEnableAmount = nullptr;
    QPushButton* btnEntrust = nullptr;
    QPushButton* btnMarketOrder = nullptr;
    QPushButton* btnPreEntrust = nullptr;
    QPushButton* btnCancel = nullptr;

signals:
    void preEntrustClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void focusField(EntrustField field);
    QWidget* fieldWidget(EntrustField field) const;
    bool handleKey(QWidget* w, int key, Qt::KeyboardModifiers mods);
    // The next (or previous) control of the panel that can take the focus,
    // in the entry order; false when there is none.
    bool moveFocus(QWidget* from, bool forward);
    // A field changed by hand: the ticket keeps it from later fills.
    void userEdited(EntrustField field, bool typed);
    QLineEdit* info(const QString& name);
    void send(bool market);

    TEntrustTicket& ticket_;
    PanelRole role_;
    QWidget* fieldsHost_ = nullptr;
    QWidget* infoHost_ = nullptr;
    QWidget* buttonsHost_ = nullptr;
    std::map<QLineEdit*, QLabel*> infoLabels_;
    QList<QWidget*> chain_;      // the entry order: fields, then the send buttons
    bool refreshing_ = false;
    bool keepFocus_ = false;     // the trader clicked where the focus goes
};

}  // namespace pravex::orders::ui
