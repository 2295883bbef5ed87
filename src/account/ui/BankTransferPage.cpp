/*
 * Builds the bank-transfer tab. Above it sits a hidden fund-password gate panel; below it, a grid
 * form on the left beside a vertical splitter that holds the given log grid and a read-only
 * notice. Other code drives the page through its setters (business items, notice, password
 * arrangement, amount enabling, showing the gate) and reads the form back with Input. Key presses
 * in the two amount boxes are filtered through acceptAmountKey. Each small button opens or hides
 * one shared on-screen keyboard attached to its password box.
 */
#include "account/ui/BankTransferPage.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "data/toolkit/ToolKit.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "session/login/ui/TPasswordEdit.h"
#include "session/login/ui/TfrmKeyBoard.h"

namespace pravex::account::ui {

namespace {
// The class label passed to logsys::guarded along with the handler's name.
constexpr const char* kClass = "TfrmMain";

// Converts the UTF-8 literal and looks it up in the language pack.
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }

template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

const char* const kDefaultNotice[] = {
    "1、每日出金最多3次，每次最大可转出金额为5万，超出5万需经经纪公司授权。",
    "2、大额转帐超出50万需经经纪公司授权。",
    "3、可转出资金总额为可取资金的70%，全额出金的需经经纪公司授权。",
};

// A disabled box shows the style's disabled (button-face) look.
void setBoxEnabled(QWidget* box, bool on) { box->setEnabled(on); }
}  // namespace

// The log grid arrives from outside and is reparented into the splitter further down.
BankTransferPage::BankTransferPage(QWidget* logGrid, QWidget* parent) : QWidget(parent), AdvGridBankReq(logGrid) {
    setObjectName(QStringLiteral("tsBankReq"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);

    pnlBankReqCheckFundPass = named(new QWidget(this), "pnlBankReqCheckFundPass");
    auto* gate = new QHBoxLayout(pnlBankReqCheckFundPass);
    gate->addWidget(new QLabel(tr2("转帐操作前需要校验资金密码"), pnlBankReqCheckFundPass));
    gate->addSpacing(16);
    gate->addWidget(new QLabel(tr2("资金密码："), pnlBankReqCheckFundPass));
    edtCheckFundPass = named(new login::TPasswordEdit(pnlBankReqCheckFundPass), "edtCheckFundPass");
    // The fund password takes at most 8 characters, and the bank password below takes at most 12.
    edtCheckFundPass->setMaxLength(8);
    edtCheckFundPass->setMaximumWidth(120);
    gate->addWidget(edtCheckFundPass);
    btnKBCheck = named(new QPushButton(QStringLiteral("⌨"), pnlBankReqCheckFundPass), "btnKBCheck");
    btnKBCheck->setMaximumWidth(28);
    gate->addWidget(btnKBCheck);
    btnCheckFundPass = named(new QPushButton(tr2("校验"), pnlBankReqCheckFundPass), "btnCheckFundPass");
    gate->addWidget(btnCheckFundPass);
    gate->addStretch(1);
    // Starts hidden. ShowFundCheckPanel swaps it with the main form.
    pnlBankReqCheckFundPass->hide();
    outer->addWidget(pnlBankReqCheckFundPass);

    pnlBankMain_ = named(new QWidget(this), "pnlBankMain");
    auto* mainRow = new QHBoxLayout(pnlBankMain_);
    mainRow->setContentsMargins(0, 0, 0, 0);
    auto* left = named(new QWidget(pnlBankMain_), "pnlBankLeft");
    auto* form = new QGridLayout(left);
    form->setContentsMargins(4, 2, 4, 2);
    form->setVerticalSpacing(3);
    int row = 0;
    // Each call puts the translated label in column 0, the box in column 1 and an optional button
    // in column 2, then advances row. The label is returned so it can be hidden along with its
    // box.
    auto addRow = [&](const char* label, QWidget* box, QWidget* extra = nullptr) {
        auto* l = new QLabel(tr2(label), left);
        form->addWidget(l, row, 0);
        form->addWidget(box, row, 1);
        if (extra) form->addWidget(extra, row, 2);
        ++row;
        return l;
    };
    cbbBankID = named(new QComboBox(left), "cbbBankID");
    cbbBankBusiFlag = named(new QComboBox(left), "cbbBankBusiFlag");
    edtZzBalance = named(new QLineEdit(left), "edtZzBalance");
    edtZzConfirmBalance = named(new QLineEdit(left), "edtZzConfirmBalance");
    edtZzBalancCN = named(new QLineEdit(left), "edtZzBalancCN");
    edtZzBalancCN->setReadOnly(true);
    edtFundPass = named(new login::TPasswordEdit(left), "edtFundPass");
    edtFundPass->setMaxLength(8);
    edtBankPass = named(new login::TPasswordEdit(left), "edtBankPass");
    edtBankPass->setMaxLength(12);
    btnKBFund = named(new QPushButton(QStringLiteral("⌨"), left), "btnKBFund");
    btnKBBank = named(new QPushButton(QStringLiteral("⌨"), left), "btnKBBank");
    for (QPushButton* b : {btnKBFund, btnKBBank}) b->setMaximumWidth(28);
    cbbMoneyType = named(new QComboBox(left), "cbbMoneyType");
    // The item order is the currency code: Input reports currentIndex, so index 0 means renminbi
    // and 1 means US dollar.
    cbbMoneyType->addItems({tr2("0 人民币"), tr2("1 美元")});
    edtCanDrawMoney = named(new QLineEdit(left), "edtCanDrawMoney");
    edtCanDrawMoney->setReadOnly(true);
    edtEntrustOccasion = named(new QLineEdit(left), "edtEntrustOccasion");
    edtEntrustOccasion->setMaxLength(120);
    btnBankReq = named(new QPushButton(tr2("确定"), left), "btnBankReq");

    addRow("转帐银行：", cbbBankID);
    addRow("转帐类型：", cbbBankBusiFlag);
    addRow("转帐金额：", edtZzBalance);
    addRow("金额确认：", edtZzConfirmBalance);
    addRow("金额大写：", edtZzBalancCN);
    QLabel* fundLabel = addRow("资金密码：", edtFundPass, btnKBFund);
    QLabel* bankLabel = addRow("银行密码：", edtBankPass, btnKBBank);
    QLabel* currencyLabel = addRow("币  种：", cbbMoneyType);
    addRow("可转资金：", edtCanDrawMoney);
    QLabel* noteLabel = addRow("转账备注：", edtEntrustOccasion);
    // The button goes in the box column of the next row, and the stretch on the row after it keeps
    // the rows packed at the top.
    form->addWidget(btnBankReq, row++, 1);
    form->setRowStretch(row, 1);
    form->setColumnStretch(1, 1);
    left->setMinimumWidth(300);
    left->setMaximumWidth(360);
    // These fields and their labels are hidden while the gate panel is shown.
    gateHides_ = {edtFundPass, fundLabel, btnKBFund, edtBankPass, bankLabel, btnKBBank,
                  cbbMoneyType, currencyLabel, edtEntrustOccasion, noteLabel};

    auto* right = new QSplitter(Qt::Vertical, pnlBankMain_);
    // The grid is reparented before it is added, so it leaves its previous parent.
    AdvGridBankReq->setParent(right);
    right->addWidget(AdvGridBankReq);
    mmoZzRemark = named(new QPlainTextEdit(right), "mmoZzRemark");
    mmoZzRemark->setReadOnly(true);
    right->addWidget(mmoZzRemark);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 1);
    mainRow->addWidget(left);
    mainRow->addWidget(right, 1);
    outer->addWidget(pnlBankMain_, 1);
    // An empty text fills in the default three-line notice.
    SetNotice(QString());

    frmKeyBoard = new login::TfrmKeyBoard(this);
    // Non-modal, so the password box stays usable while the keyboard is open.
    frmKeyBoard->setModal(false);
    for (QLineEdit* e : {edtZzBalance, edtZzConfirmBalance}) e->installEventFilter(this);
    connect(edtZzBalance, &QLineEdit::editingFinished, this, [this] {
        logsys::guarded(kClass, "edtZzBalanceExit", [&] {
            const QString text = edtZzBalance->text().trimmed();
            if (!text.isEmpty()) edtZzBalancCN->setText(TToolKit::MoneyToChinese(text.toDouble()));
        });
    });
}

void BankTransferPage::SetBusinessItems(bool showOptionTransfers) {
    cbbBankBusiFlag->clear();
    // Each item shows its translated text but stores the untranslated one as data, and Input reads
    // the data, so the chosen business does not depend on the language.
    for (const QString& item : bankBusinessItems(showOptionTransfers)) cbbBankBusiFlag->addItem(GetTransInfo(item), item);
}

void BankTransferPage::SetNotice(const QString& text) {
    if (!text.isEmpty()) {
        mmoZzRemark->setPlainText(text);
        return;
    }
    QStringList lines;
    for (const char* line : kDefaultNotice) lines << tr2(line);
    mmoZzRemark->setPlainText(lines.join(u'\n'));
}

void BankTransferPage::Arrange(const PasswordArrangement& a) {
    setBoxEnabled(edtFundPass, a.fundPassword);
    setBoxEnabled(edtBankPass, a.bankPassword);
    btnKBFund->setEnabled(a.fundPassword);
    btnKBBank->setEnabled(a.bankPassword);
    // Resetting before the box may be disabled keeps a disabled currency box from staying on US
    // dollars.
    if (a.forceRenminbi) cbbMoneyType->setCurrentIndex(0);
    setBoxEnabled(cbbMoneyType, a.currency);
}

void BankTransferPage::SetAmountEnabled(bool on) {
    for (QLineEdit* e : {edtZzBalance, edtZzConfirmBalance}) {
        setBoxEnabled(e, on);
        // Disabling also clears the amounts and the Chinese amount, so stale values do not reach
        // Input.
        if (!on) e->clear();
    }
    if (!on) edtZzBalancCN->clear();
}

void BankTransferPage::ShowFundCheckPanel(bool show) {
    pnlBankReqCheckFundPass->setVisible(show);
    pnlBankMain_->setVisible(!show);
    // The gate-hidden fields are hidden as well as their panel, so they stay hidden if only the
    // panel's visibility changes elsewhere.
    for (QWidget* w : gateHides_) w->setVisible(!show);
    edtCheckFundPass->setEnabled(show);
    edtCheckFundPass->setVisible(show);
    // Hiding the gate wipes the password typed into it.
    if (!show) edtCheckFundPass->Wipe();
}

// isHidden reflects the panel's own hide state, so the answer holds even while the page itself is
// not on screen.
bool BankTransferPage::FundCheckShown() const { return !pnlBankReqCheckFundPass->isHidden(); }

BankPageInput BankTransferPage::Input() const {
    BankPageInput in;
    in.bankText = cbbBankID->currentText();
    in.businessText = cbbBankBusiFlag->currentData().toString();
    in.currencyIndex = cbbMoneyType->currentIndex();
    // The enabled flags let the caller skip amount checks for disabled boxes.
    in.amountEnabled = edtZzBalance->isEnabled();
    in.amount = edtZzBalance->text();
    in.confirmEnabled = edtZzConfirmBalance->isEnabled();
    in.confirm = edtZzConfirmBalance->text();
    in.note = edtEntrustOccasion->text();
    in.fundPassword = edtFundPass->Password();
    in.bankPassword = edtBankPass->Password();
    return in;
}

void BankTransferPage::ClearAfterSend() {
    for (QLineEdit* e : {edtZzBalance, edtZzConfirmBalance, edtEntrustOccasion, edtZzBalancCN}) e->clear();
    // The passwords are cleared with Wipe, not just clear().
    edtFundPass->Wipe();
    edtBankPass->Wipe();
}

void BankTransferPage::Focus(BankField field) {
    QWidget* w = nullptr;
    switch (field) {
    case BankField::Bank: w = cbbBankID; break;
    case BankField::Business: w = cbbBankBusiFlag; break;
    case BankField::Currency: w = cbbMoneyType; break;
    case BankField::Amount: w = edtZzBalance; break;
    case BankField::Confirm: w = edtZzConfirmBalance; break;
    case BankField::None: break;
    }
    // Disabled fields are not focused, so a field turned off by Arrange or SetAmountEnabled is
    // skipped.
    if (w && w->isEnabled()) w->setFocus();
}

void BankTransferPage::ToggleKeyboard(login::TPasswordEdit* box, QWidget* button) {
    // The keyboard never opens for a disabled password box.
    if (!box->isEnabled()) return;
    box->setFocus();
    // A second press hides the keyboard, even if it was attached to the other box.
    if (frmKeyBoard->isVisible()) {
        frmKeyBoard->hide();
        return;
    }
    frmKeyBoard->Attach(box);
    // Beside the button, the keyboard's right edge at the button's.
    const QPoint at = button->mapToGlobal(QPoint(button->width() - frmKeyBoard->sizeHint().width() + 8, button->height()));
    frmKeyBoard->move(at);
    frmKeyBoard->show();
}

bool BankTransferPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        auto* box = qobject_cast<QLineEdit*>(watched);
        // Only printable characters are checked, so Backspace, arrow keys and shortcuts pass. The
        // candidate is the text without the selected part, since typing replaces it. Returning
        // true swallows the key.
        if (box && !e->text().isEmpty() && e->text().at(0).isPrint() &&
            !acceptAmountKey(box->text().remove(box->selectedText()), e->text().at(0)))
            return true;  // dropped
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pravex::account::ui
