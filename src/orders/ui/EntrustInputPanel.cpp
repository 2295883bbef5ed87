/*
 * Builds the order entry panel as a view over a TEntrustTicket. User edits in its controls are
 * forwarded to ticket_ methods, and the ticket's changed signal calls refresh(), which copies
 * ticket_.panel() back into every control. refreshing_ is raised during refresh so that the combo
 * signals caused by setCurrentIndex and setEditText are not sent back to the ticket; the line
 * edits listen to textEdited, which programmatic setText does not emit. SetEntrustOrder lays the
 * fields out in the order the preferences give and records that order in chain_, which moveFocus
 * walks for Enter and the arrow keys.
 */
#include "orders/ui/EntrustInputPanel.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <exception>

#include "i18n/Translation.h"
#include "orders/EntrustChoices.h"

namespace pravex::orders::ui {
namespace {

QString tx(const QString& t) { return i18n::Translator::current().GetTransInfo(t); }

// Writes only changed text, so a refresh that brings the same value does not reset the cursor or
// selection of the edit the user is in.
void setText(QLineEdit* e, const QString& t) {
    if (e->text() != t) e->setText(t);
}

// Rebuilds the list only when its texts differ, so a refresh with the same codes leaves the list
// and its current item untouched.
void setItems(QComboBox* box, const QStringList& items) {
    QStringList now;
    for (int i = 0; i < box->count(); ++i) now << box->itemText(i);
    if (now != items) {
        box->clear();
        box->addItems(items);
    }
}

// The side and offset lists show their dictionary translation; each item's
// data keeps the code text ("1 买入") the ticket works with.
void setDictItems(QComboBox* box, const QStringList& items) {
    // Compares item data, which holds the code texts, rather than the translated display texts.
    QStringList now;
    for (int i = 0; i < box->count(); ++i) now << box->itemData(i).toString();
    if (now == items) return;
    box->clear();
    // The display text is the dictionary translation. The data keeps the code the ticket expects
    // back from currentData().
    for (const QString& item : items) box->addItem(i18n::Translator::current().GetTransInfo(item, i18n::kTransDict), item);
}

const QColor kBuyColour(128, 0, 0);   // maroon
const QColor kSellColour(0, 128, 0);  // green

}  // namespace

// A read-only info edit that has this panel as event filter, so double clicks on the bid and ask
// fields reach eventFilter.
QLineEdit* TEntrustInputPanel::info(const QString& name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->installEventFilter(this);
    return e;
}

TEntrustInputPanel::TEntrustInputPanel(TEntrustTicket& ticket, QWidget* parent, PanelRole role)
    : QWidget(parent), ticket_(ticket), role_(role) {
    setObjectName(QStringLiteral("pnlEntrustInput"));
    cbbEntrustCode = new QComboBox(this);
    cbbEntrustCode->setObjectName(QStringLiteral("cbbEntrustCode"));
    // Editable so codes can be typed. NoInsert keeps typed text out of the item list, which only
    // refresh sets.
    cbbEntrustCode->setEditable(true);
    cbbEntrustCode->setInsertPolicy(QComboBox::NoInsert);
    cbbFutuAccount = new QComboBox(this);
    cbbFutuAccount->setObjectName(QStringLiteral("cbbFutuAccount"));
    cbbEntrustBS = new QComboBox(this);
    cbbEntrustBS->setObjectName(QStringLiteral("cbbEntrustBS"));
    // The direction items are fixed; refresh selects among them by data with
    // findData(p.direction).
    setDictItems(cbbEntrustBS, {kBuyItem, kSellItem});
    cbbEntrustKP = new QComboBox(this);
    cbbEntrustKP->setObjectName(QStringLiteral("cbbEntrustKP"));
    edtEntrustPrice = new QLineEdit(this);
    edtEntrustPrice->setObjectName(QStringLiteral("edtEntrustPrice"));
    // Digits, one point and a sign only.
    auto* priceChars = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), this);
    // One validator object serves both price edits. It is parented to the panel, not to either
    // edit.
    edtEntrustPrice->setValidator(priceChars);
    edtProductPrice = new QLineEdit(this);
    edtProductPrice->setObjectName(QStringLiteral("edtProductPrice"));
    edtProductPrice->setValidator(priceChars);
    lblProductPrice = new QLabel(tx(QStringLiteral("保护价")), this);
    lblProductPrice->setObjectName(QStringLiteral("lblProductPrice"));
    edtEntrustAmount = new QLineEdit(this);
    edtEntrustAmount->setObjectName(QStringLiteral("edtEntrustAmount"));
    edtEntrustAmount->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    chkHedge = new QCheckBox(this);
    chkHedge->setObjectName(QStringLiteral("chkHedge"));
    lblHedge = new QLabel(tx(QStringLiteral("套保")), this);
    lblHedge->setObjectName(QStringLiteral("lblHedge"));
    lblEntrustPrice = new QLabel(this);
    lblEntrustPrice->setObjectName(QStringLiteral("lblEntrustPrice"));
    // Spin buttons repeat while held and take no focus, so clicking them leaves the cursor in the
    // field being edited.
    auto spin = [this](const QString& name, Qt::ArrowType arrow) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setArrowType(arrow);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    udEntrustPriceUp = spin(QStringLiteral("udEntrustPriceUp"), Qt::UpArrow);
    udEntrustPriceDown = spin(QStringLiteral("udEntrustPriceDown"), Qt::DownArrow);
    udEntrustAmountUp = spin(QStringLiteral("udEntrustAmountUp"), Qt::UpArrow);
    udEntrustAmountDown = spin(QStringLiteral("udEntrustAmountDown"), Qt::DownArrow);

    lbledtBuyPrice = info(QStringLiteral("lbledtBuyPrice"));
    lbledtSellPrice = info(QStringLiteral("lbledtSellPrice"));
    lbledtUpLimit = info(QStringLiteral("lbledtUpLimit"));
    lbledtDownLimit = info(QStringLiteral("lbledtDownLimit"));
    lbledtEnableMoney = info(QStringLiteral("lbledtEnableMoney"));
    lbledtHoldInfo = info(QStringLiteral("lbledtHoldInfo"));
    lbledtEnableAmount = info(QStringLiteral("lbledtEnableAmount"));
    lbledtMaxEnableAmount = info(QStringLiteral("lbledtMaxEnableAmount"));

    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(tx(caption), this);
        b->setObjectName(name);
        return b;
    };
    btnEntrust = button(QStringLiteral("btnEntrust"), QStringLiteral("下单"));
    btnMarketOrder = button(QStringLiteral("btnMarketOrder"), QStringLiteral("市价下单"));
    btnPreEntrust = button(QStringLiteral("btnPreEntrust"), QStringLiteral("预埋"));
    btnCancel = button(QStringLiteral("btnCancel"), QStringLiteral("取消"));

    // Enter on the send buttons sends, as a click does.
    for (QPushButton* b : {btnEntrust, btnMarketOrder, btnPreEntrust, btnCancel}) b->setAutoDefault(true);
    // Every entry control, its labels and the buttons report to eventFilter. The code box's inner
    // line edit also gets the filter, because key and focus events of typed text go to it.
    for (QWidget* w : std::initializer_list<QWidget*>{cbbEntrustCode, cbbFutuAccount, cbbEntrustBS, cbbEntrustKP,
                                                      edtEntrustPrice, edtProductPrice, edtEntrustAmount, lblEntrustPrice,
                                                      lblHedge, chkHedge, btnEntrust, btnMarketOrder, btnPreEntrust,
                                                      btnCancel})
        w->installEventFilter(this);
    cbbEntrustCode->lineEdit()->installEventFilter(this);

    // A typed code change marks the code field as touched. The editing flag is set only when the
    // box itself has focus.
    connect(cbbEntrustCode, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (refreshing_) return;
        userEdited(EntrustField::Code, cbbEntrustCode->hasFocus());
        ticket_.cbbEntrustCodeChange(t);
    });
    // Picking an item from the drop-down goes to cbbEntrustCodeSelect, separately from the
    // text-change path above.
    connect(cbbEntrustCode, &QComboBox::textActivated, this, [this](const QString& t) {
        if (!refreshing_) ticket_.cbbEntrustCodeSelect(t);
    });
    connect(cbbFutuAccount, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!refreshing_) ticket_.cbbFutuAccountChange(t);
    });
    // The ticket receives the item data, which is the code text, not the translated display.
    connect(cbbEntrustBS, &QComboBox::currentIndexChanged, this, [this] {
        if (refreshing_) return;
        userEdited(EntrustField::Direction, false);
        ticket_.cbbEntrustBSChange(cbbEntrustBS->currentData().toString());
    });
    connect(cbbEntrustKP, &QComboBox::currentIndexChanged, this, [this] {
        if (refreshing_) return;
        userEdited(EntrustField::Offset, false);
        ticket_.cbbEntrustKPChange(cbbEntrustKP->currentData().toString());
    });
    // textEdited fires only for user typing, so these three handlers need no refreshing_ test:
    // refresh's setText does not emit it.
    connect(edtEntrustPrice, &QLineEdit::textEdited, this, [this](const QString& t) {
        userEdited(EntrustField::Price, true);
        ticket_.edtEntrustPriceChange(t, true);
    });
    connect(edtProductPrice, &QLineEdit::textEdited, this, [this](const QString& t) {
        userEdited(EntrustField::ProtectPrice, true);
        ticket_.edtProductPriceChange(t);
    });
    connect(edtEntrustAmount, &QLineEdit::textEdited, this, [this](const QString& t) {
        userEdited(EntrustField::Volume, true);
        ticket_.edtEntrustAmountChange(t);
    });
    // clicked, unlike toggled, is not emitted by refresh's setChecked, so only user clicks reach
    // chkHedgeClick, including those made through the label.
    connect(chkHedge, &QCheckBox::clicked, this, [this](bool on) { ticket_.chkHedgeClick(on); });
    // Spin clicks mark the field as touched without setting the editing flag, unlike typing.
    connect(udEntrustPriceUp, &QToolButton::clicked, this, [this] {
        userEdited(EntrustField::Price, false);
        ticket_.udEntrustPriceClick(true);
    });
    connect(udEntrustPriceDown, &QToolButton::clicked, this, [this] {
        userEdited(EntrustField::Price, false);
        ticket_.udEntrustPriceClick(false);
    });
    connect(udEntrustAmountUp, &QToolButton::clicked, this, [this] {
        userEdited(EntrustField::Volume, false);
        ticket_.udEntrustAmountClick(true);
    });
    connect(udEntrustAmountDown, &QToolButton::clicked, this, [this] {
        userEdited(EntrustField::Volume, false);
        ticket_.udEntrustAmountClick(false);
    });
    connect(btnEntrust, &QPushButton::clicked, this, [this] { send(false); });
    connect(btnMarketOrder, &QPushButton::clicked, this, [this] { send(true); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { ticket_.btnCancelClick(); });
    connect(btnPreEntrust, &QPushButton::clicked, this, &TEntrustInputPanel::preEntrustClicked);
    // Every ticket change repaints the whole panel. focusRequested lets the ticket move the
    // cursor, subject to keepFocus_.
    connect(&ticket_, &TEntrustTicket::changed, this, &TEntrustInputPanel::refresh);
    connect(&ticket_, &TEntrustTicket::focusRequested, this, &TEntrustInputPanel::focusField);

    // The layout must exist before refresh, which paints fieldsHost_. SetEntrustOrder itself ends
    // with a refresh too.
    SetEntrustOrder();
    refresh();
}

// Touched is recorded for every user change. Editing is set only for typing, and eventFilter
// clears it again whenever a watched widget loses focus.
void TEntrustInputPanel::userEdited(EntrustField field, bool typed) {
    ticket_.markTouched(field);
    if (typed) ticket_.setEditing(true);
}

void TEntrustInputPanel::send(bool market) {
    // The button stays disabled while the order goes out, on every path.
    QPushButton* b = market ? btnMarketOrder : btnEntrust;
    b->setEnabled(false);
    // Only std::exception is caught. It is logged with qWarning and not rethrown, so the panel
    // keeps working after a failed send.
    try {
        if (market) ticket_.btnMarketOrderClick();
        else ticket_.btnEntrustClick();
    } catch (const std::exception& e) {
        qWarning("TEntrustInputPanel::send: %s", e.what());
    }
    b->setEnabled(true);
}

void TEntrustInputPanel::SetEntrustOrder() {
    const TradePreferences& prefs = ticket_.preferences();
    // The hosts are rebuilt; the controls themselves survive the new layout.
    for (QWidget* w : std::initializer_list<QWidget*>{
             cbbEntrustCode, cbbFutuAccount, cbbEntrustBS, cbbEntrustKP, edtEntrustPrice, edtProductPrice,
             lblProductPrice, edtEntrustAmount, chkHedge, lblHedge, lblEntrustPrice, udEntrustPriceUp,
             udEntrustPriceDown, udEntrustAmountUp, udEntrustAmountDown, lbledtBuyPrice, lbledtSellPrice,
             lbledtUpLimit, lbledtDownLimit, lbledtEnableMoney, lbledtHoldInfo, lbledtEnableAmount,
             lbledtMaxEnableAmount, btnEntrust, btnMarketOrder, btnPreEntrust, btnCancel})
        w->setParent(this);
    // The info labels are made again below, so their map is cleared before the old host that owns
    // them is deleted.
    infoLabels_.clear();
    // The controls outlive these deletes because the loop above moved them onto the panel itself.
    delete layout();
    delete fieldsHost_;
    delete infoHost_;
    delete buttonsHost_;
    const bool mini = role_ == PanelRole::Mini;
    // The Mini role is always vertical. Otherwise EntrustStyle 0 is horizontal and any other value
    // vertical, the same reading the config dialog's radio buttons use.
    const bool vertical = mini || prefs.EntrustStyle != 0;
    auto* root = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    root->setContentsMargins(2, 2, 2, 2);

    fieldsHost_ = new QWidget(this);
    auto* form = new QFormLayout(fieldsHost_);
    form->setContentsMargins(0, 0, 0, 0);
    // Wraps several widgets into one form row, for example the price edit with its two spin
    // buttons.
    auto row = [](QWidget* parent, std::initializer_list<QWidget*> ws) {
        auto* host = new QWidget(parent);
        auto* l = new QHBoxLayout(host);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(1);
        for (QWidget* w : ws) l->addWidget(w);
        return host;
    };
    QWidget* previous = nullptr;
    chain_.clear();
    // Records widgets in entry order: it sets Qt's Tab order pair by pair and appends each widget
    // to chain_ for the Enter and arrow keys.
    auto chain = [&](QWidget* w) {
        if (previous) setTabOrder(previous, w);
        previous = w;
        chain_ << w;
    };
    // EntrustFieldOrder turns the stored order string into field numbers. Each known number adds
    // its rows and chains its controls in that order, and any other number adds nothing.
    for (int field : EntrustFieldOrder(prefs.EntrustOrder)) {
        switch (field) {
        case 1:
            // The trading code always follows the contract code, both in the form and in the key
            // chain.
            form->addRow(tx(QStringLiteral("合约")), cbbEntrustCode);
            form->addRow(tx(QStringLiteral("交易编码")), cbbFutuAccount);
            chain(cbbEntrustCode);
            chain(cbbFutuAccount);
            break;
        case 2:
            form->addRow(tx(QStringLiteral("买卖")), row(fieldsHost_, {cbbEntrustBS, chkHedge, lblHedge}));
            chain(cbbEntrustBS);
            // The hedge box is chained for Tab, but moveFocus skips it.
            chain(chkHedge);
            break;
        case 3:
            form->addRow(tx(QStringLiteral("开平")), cbbEntrustKP);
            chain(cbbEntrustKP);
            break;
        case 4:
            // This row's label is lblEntrustPrice; refresh sets its text from priceModeText, and
            // double clicks on it reach the ticket.
            form->addRow(lblEntrustPrice, row(fieldsHost_, {edtEntrustPrice, udEntrustPriceUp, udEntrustPriceDown}));
            // The protect price row is always added; refresh shows or hides it with
            // protectVisible.
            form->addRow(lblProductPrice, edtProductPrice);
            chain(edtEntrustPrice);
            chain(edtProductPrice);
            break;
        case 5:
            form->addRow(tx(QStringLiteral("数量")),
                         row(fieldsHost_, {edtEntrustAmount, udEntrustAmountUp, udEntrustAmountDown}));
            chain(edtEntrustAmount);
            break;
        default:
            break;
        }
    }
    root->addWidget(fieldsHost_);

    buttonsHost_ = new QWidget(this);
    auto* buttons = new QHBoxLayout(buttonsHost_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(btnEntrust);
    buttons->addWidget(btnPreEntrust);
    buttons->addWidget(btnMarketOrder);
    buttons->addWidget(btnCancel);
    // Pre-entrust and cancel never show in the Mini role. Market order follows only its
    // preference.
    btnPreEntrust->setVisible(prefs.UsePreEntrust && !mini);
    btnMarketOrder->setVisible(prefs.MarketOrder);
    btnCancel->setVisible(prefs.UseCancel && !mini);
    // The buttons follow the last field: an order is entered and sent from the keyboard.
    for (QWidget* b : std::initializer_list<QWidget*>{btnEntrust, btnPreEntrust, btnMarketOrder, btnCancel}) chain(b);
    root->addWidget(buttonsHost_);

    infoHost_ = new QWidget(this);
    auto* infoForm = new QFormLayout(infoHost_);
    infoForm->setContentsMargins(0, 0, 0, 0);
    // Each info edit gets a caption label named after the edit plus "Label". infoLabels_ maps edit
    // to label, so eventFilter can treat a double click on either one as the same action.
    const std::pair<QLineEdit*, const char*> infos[] = {
        {lbledtBuyPrice, "买价"},      {lbledtSellPrice, "卖价"},          {lbledtUpLimit, "涨停价"},
        {lbledtDownLimit, "跌停价"},   {lbledtEnableMoney, "可用金"},      {lbledtHoldInfo, "买持/卖持"},
        {lbledtEnableAmount, "实际可下单量"}, {lbledtMaxEnableAmount, "最大可下单量"},
    };
    for (auto& [edit, caption] : infos) {
        auto* label = new QLabel(tx(QString::fromUtf8(caption)), infoHost_);
        label->setObjectName(edit->objectName() + QStringLiteral("Label"));
        infoLabels_[edit] = label;
        infoForm->addRow(label, edit);
        label->installEventFilter(this);
    }
    // Hiding bid and ask hides both each edit and its label.
    lbledtBuyPrice->setVisible(!prefs.HideBuySalePrice);
    lbledtSellPrice->setVisible(!prefs.HideBuySalePrice);
    infoLabels_[lbledtBuyPrice]->setVisible(!prefs.HideBuySalePrice);
    infoLabels_[lbledtSellPrice]->setVisible(!prefs.HideBuySalePrice);
    root->addWidget(infoHost_);
    // Paints the rebuilt layout at once; the new fieldsHost_ needs the direction palette again.
    refresh();
}

void TEntrustInputPanel::refresh() {
    // Guards the combo handlers, which would otherwise send each programmatic selection back to
    // the ticket and start another round of changes.
    refreshing_ = true;
    const EntrustPanel& p = ticket_.panel();
    setItems(cbbEntrustCode, p.codeItems);
    if (cbbEntrustCode->currentText() != p.code) cbbEntrustCode->setEditText(p.code);
    cbbEntrustCode->setToolTip(p.exchange);
    setItems(cbbFutuAccount, p.tradingCodeItems);
    cbbFutuAccount->setEditable(p.tradingCodeEditable);
    // findText gives -1 when the trading code is not among the items, which leaves the box without
    // a selection.
    cbbFutuAccount->setCurrentIndex(cbbFutuAccount->findText(p.tradingCode));
    // Selected by code data. A direction that matches neither of the two codes selects nothing.
    cbbEntrustBS->setCurrentIndex(cbbEntrustBS->findData(p.direction));
    // The offset items are brought up to date before selecting, so the offset is looked up in the
    // current list.
    setDictItems(cbbEntrustKP, p.offsetItems);
    cbbEntrustKP->setCurrentIndex(cbbEntrustKP->findData(p.offset));
    setText(edtEntrustPrice, p.price);
    setText(edtProductPrice, p.protectPrice);
    edtProductPrice->setVisible(p.protectVisible);
    lblProductPrice->setVisible(p.protectVisible);
    edtProductPrice->setEnabled(p.protectEnabled);
    // When the protect price is not allowed, its edit is both disabled and read-only.
    edtProductPrice->setReadOnly(!p.protectEnabled);
    setText(edtEntrustAmount, p.volume);
    chkHedge->setChecked(p.hedgeChecked);
    chkHedge->setEnabled(p.hedgeEnabled);
    lblEntrustPrice->setText(ticket_.priceModeText());
    setText(lbledtBuyPrice, p.bid);
    setText(lbledtSellPrice, p.ask);
    setText(lbledtUpLimit, p.upLimit);
    setText(lbledtDownLimit, p.downLimit);
    setText(lbledtEnableMoney, p.enableMoney);
    setText(lbledtHoldInfo, p.holdInfo);
    setText(lbledtEnableAmount, p.enableAmount);
    setText(lbledtMaxEnableAmount, p.maxEnableAmount);
    // Buy maroon, sell green, across the panel.
    QPalette pal = palette();
    // Only direction code '2' paints the fields green; every other code, empty included, paints
    // them maroon.
    pal.setColor(QPalette::WindowText, DirectionCode(p.direction) == QLatin1Char('2') ? kSellColour : kBuyColour);
    fieldsHost_->setPalette(pal);
    refreshing_ = false;
}

// Maps a field to its control. None gives null, which focusField ignores.
QWidget* TEntrustInputPanel::fieldWidget(EntrustField field) const {
    switch (field) {
    case EntrustField::Code: return cbbEntrustCode;
    case EntrustField::TradingCode: return cbbFutuAccount;
    case EntrustField::Direction: return cbbEntrustBS;
    case EntrustField::Offset: return cbbEntrustKP;
    case EntrustField::Price: return edtEntrustPrice;
    case EntrustField::ProtectPrice: return edtProductPrice;
    case EntrustField::Volume: return edtEntrustAmount;
    case EntrustField::None: break;
    }
    return nullptr;
}

void TEntrustInputPanel::focusField(EntrustField field) {
    // keepFocus_ is raised while cbbEntrustCodeExit runs after a mouse click elsewhere, so a focus
    // request from the ticket at that moment does not pull the cursor back.
    if (keepFocus_) return;
    if (QWidget* w = fieldWidget(field)) {
        w->setFocus();
        // Line edits are selected in full so the next keystroke replaces the value.
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    }
}

bool TEntrustInputPanel::moveFocus(QWidget* from, bool forward) {
    // Key events from a typed code come from the combo's inner line edit, which is not in chain_,
    // so it is mapped to the combo.
    if (from == cbbEntrustCode->lineEdit()) from = cbbEntrustCode;
    const int at = chain_.indexOf(from);
    // A widget outside chain_, such as an info edit, moves nothing. The callers in handleKey
    // return true whatever moveFocus returns, so the key is consumed either way.
    if (at < 0) return false;
    // Walks to the next or previous entry and skips hedge, hidden, disabled and no-focus widgets.
    // At either end nothing moves and it returns false, for example Down on the last visible
    // button.
    for (int i = at + (forward ? 1 : -1); i >= 0 && i < chain_.size(); i += forward ? 1 : -1) {
        QWidget* w = chain_[i];
        // Enter and the arrows walk the entry fields and buttons; the hedge box is left to Tab and the mouse.
        if (w == chkHedge || !w->isVisibleTo(this) || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) continue;
        // The reason passed tells the widget the focus came as Tab or Backtab.
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        return true;
    }
    return false;
}

bool TEntrustInputPanel::handleKey(QWidget* w, int key, Qt::KeyboardModifiers mods) {
    const TradePreferences& prefs = ticket_.preferences();
    // Keys with Shift or Alt are left to Qt untouched.
    if (mods & (Qt::ShiftModifier | Qt::AltModifier)) return false;
    auto* combo = qobject_cast<QComboBox*>(w);
    if (!combo && w == cbbEntrustCode->lineEdit()) combo = cbbEntrustCode;
    if (combo && combo->view()->isVisible()) return false;  // keys belong to an open list
    const bool price = w == edtEntrustPrice, volume = w == edtEntrustAmount;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    auto* button = qobject_cast<QPushButton*>(w);
    if (button) {
        // Enter and Space press the button; the arrows leave it like any field.
        if (enter || key == Qt::Key_Space) return false;
        // With LEFTRIGHTTAB the left and right arrows also move between buttons; without it those
        // keys keep the button's default handling.
        if (key == Qt::Key_Up || (prefs.LEFTRIGHTTAB && key == Qt::Key_Left)) return moveFocus(w, false), true;
        if (key == Qt::Key_Down || (prefs.LEFTRIGHTTAB && key == Qt::Key_Right)) return moveFocus(w, true), true;
        return false;
    }
    // Enter in the code box first asks the ticket to fill by the price link, then falls through to
    // the focus rules below.
    if (enter && combo == cbbEntrustCode) ticket_.FillByPriceLink(false);
    // With UPDOWNTAB, Enter and Down go forward and Up goes back in chain_ from every field,
    // including price and volume, so the arrows no longer step those two.
    if (prefs.UPDOWNTAB) {
        // Up on the first control is swallowed.
        if (enter || key == Qt::Key_Down) return moveFocus(w, true), true;
        if (key == Qt::Key_Up) return moveFocus(w, false), true;
    } else {
        // Without UPDOWNTAB, Up and Down on price or volume call the same ticket step as the spin
        // buttons, with Up as the up button.
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && price) {
            userEdited(EntrustField::Price, false);
            return ticket_.udEntrustPriceClick(key == Qt::Key_Up), true;
        }
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && volume) {
            userEdited(EntrustField::Volume, false);
            return ticket_.udEntrustAmountClick(key == Qt::Key_Up), true;
        }
    }
    // LEFTRIGHTTAB makes Right go forward and Left go back. Here Enter goes forward only when
    // UPDOWNTAB has not already taken it.
    if (prefs.LEFTRIGHTTAB) {
        if (key == Qt::Key_Right || (enter && !prefs.UPDOWNTAB)) return moveFocus(w, true), true;
        if (key == Qt::Key_Left) return moveFocus(w, false), true;
    } else {
        // Without LEFTRIGHTTAB, Right and Left step price or volume, with Right acting as Up does.
        if ((key == Qt::Key_Right || key == Qt::Key_Left) && price) {
            userEdited(EntrustField::Price, false);
            return ticket_.udEntrustPriceClick(key == Qt::Key_Right), true;
        }
        if ((key == Qt::Key_Right || key == Qt::Key_Left) && volume) {
            userEdited(EntrustField::Volume, false);
            return ticket_.udEntrustAmountClick(key == Qt::Key_Right), true;
        }
        // With neither option set, Enter still moves forward, so an order can be entered field by
        // field using Enter alone.
        if (enter && !prefs.UPDOWNTAB) return moveFocus(w, true), true;
    }
    // Enter typed into the code box is swallowed.
    return enter && combo == cbbEntrustCode;
}

bool TEntrustInputPanel::eventFilter(QObject* watched, QEvent* event) {
    try {
        // Key presses that handleKey handles are consumed here; all other events go on to
        // QWidget::eventFilter below.
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (auto* w = qobject_cast<QWidget*>(watched); w && handleKey(w, key->key(), key->modifiers())) return true;
        } else if (event->type() == QEvent::FocusIn) {
            if (watched == edtEntrustPrice) ticket_.setPriceFocused(true);
        } else if (event->type() == QEvent::FocusOut) {
            // Any watched widget losing focus ends the typing state.
            ticket_.setEditing(false);
            if (watched == edtEntrustPrice) ticket_.setPriceFocused(false);
            if (watched == cbbEntrustCode || watched == cbbEntrustCode->lineEdit()) {
                // Left by a click elsewhere: the focus stays where the trader clicked.
                const bool clicked = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
                keepFocus_ = clicked;
                // No exit is reported while the drop-down list is open, since the focus is then in
                // the list.
                if (!cbbEntrustCode->view()->isVisible()) ticket_.cbbEntrustCodeExit();
                // Lowered right after the call, so only focus requests made during that exit are
                // ignored.
                keepFocus_ = false;
            } else if (watched == edtEntrustPrice) {
                ticket_.edtEntrustPriceExit();
            } else if (watched == edtProductPrice) {
                ticket_.edtProductPriceExit();
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // Double clicks on the price label, or on the bid or ask field or their caption
            // labels, call the matching ticket action.
            if (watched == lblEntrustPrice) ticket_.lblEntrustPriceDblClick();
            else if (watched == lbledtBuyPrice || watched == infoLabels_[lbledtBuyPrice]) ticket_.lbledtBuyPriceDblClick();
            else if (watched == lbledtSellPrice || watched == infoLabels_[lbledtSellPrice]) ticket_.lbledtSellPriceDblClick();
        } else if (event->type() == QEvent::MouseButtonPress && watched == lblHedge && chkHedge->isEnabled()) {
            // A press on the hedge caption toggles the box as a click would, but only while the
            // box is enabled. The event still reaches QWidget::eventFilter afterwards.
            chkHedge->click();
        }
    } catch (const std::exception& e) {
        // Exceptions from ticket calls are logged, and the event still goes on to the base filter.
        qWarning("TEntrustInputPanel::eventFilter: %s", e.what());
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pravex::orders::ui
