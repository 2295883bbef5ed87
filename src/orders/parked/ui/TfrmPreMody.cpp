/*
 * Builds the 修改 dialog for one parked order. The constructor fills read-only contract and
 * trading-code edits, a disabled hedge box, the direction and offset lists, and editable price and
 * volume edits, then lays them out in a form. Each list item shows translated text, while its item
 * data keeps the untranslated dictionary text that Edit() returns. 确定 runs btnOKClick through
 * logsys::guarded and accepts only when it returns true, so Edit() is read after a checked accept.
 * Warn is the one channel for input errors.
 */
#include "orders/parked/ui/TfrmPreMody.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "orders/EntrustChoices.h"
#include "orders/PriceMath.h"

namespace pravex::orders::parked::ui {

namespace {

// Class name passed to logsys::guarded together with the handler name, so anything it logs names
// this dialog.
constexpr const char* kClass = "TfrmPreMody";

QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }

// Builds a display-only edit with the given object name, used for the two fields the modification
// cannot change.
QLineEdit* readOnly(QWidget* parent, const char* name, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

}  // namespace

TfrmPreMody::TfrmPreMody(const ParkedOrder& order, const QString& exchange, bool closeTodayThenClose, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmPreMody"));
    setWindowTitle(tr2("修改"));
    // The default Warn shows a warning box parented to this dialog. Warn is a public member, so it
    // can be reassigned after construction and btnOKClick can then run without a message box.
    Warn = [this](const QString& text) { QMessageBox::warning(this, tr2("操作提示"), text); };

    edtContractCode = readOnly(this, "edtContractCode", order.code);
    edtFutuAccount = readOnly(this, "edtFutuAccount", order.tradingCode);
    chkHedge = new QCheckBox(tr2("套保"), this);
    chkHedge->setObjectName(QStringLiteral("chkHedge"));
    // Ticked for any hedge value other than empty or "0". The box is disabled and Edit() does not
    // read it, so it only displays the flag.
    chkHedge->setChecked(!order.hedge.isEmpty() && order.hedge != QLatin1String("0"));
    chkHedge->setEnabled(false);

    // The lists hold the dictionary texts the parked list shows; the
    // modification maps them back to codes.
    cbbEntrustBS = new QComboBox(this);
    cbbEntrustBS->setObjectName(QStringLiteral("cbbEntrustBS"));
    cbbEntrustBS->addItem(tr2("买入"), QStringLiteral("买入"));
    cbbEntrustBS->addItem(tr2("卖出"), QStringLiteral("卖出"));
    // Direction "1" selects 买入 (index 0); every other value, empty included, selects 卖出.
    cbbEntrustBS->setCurrentIndex(order.direction == QLatin1String("1") ? 0 : 1);
    cbbEntrustKP = new QComboBox(this);
    cbbEntrustKP->setObjectName(QStringLiteral("cbbEntrustKP"));
    QStringList offsets{QStringLiteral("开仓"), QStringLiteral("平仓")};
    // 平今仓 is offered only where HasCloseToday says the exchange has it, and 平今+平仓 also needs
    // closeTodayThenClose, so the list holds two, three or four items.
    if (HasCloseToday(exchange)) {
        offsets << QStringLiteral("平今仓");
        if (closeTodayThenClose) offsets << QStringLiteral("平今+平仓");
    }
    for (const QString& o : offsets) cbbEntrustKP->addItem(GetTransInfo(o), o);
    // OffsetText maps the first character of the stored offset to a list text, and an empty offset
    // passes a null QChar. indexOf gives -1 when that text is not in this list, for example 平今仓 on
    // an exchange without it, and the next line then falls back to index 0, 开仓.
    const int kp = int(offsets.indexOf(OffsetText(order.offset.isEmpty() ? QChar() : order.offset.at(0))));
    cbbEntrustKP->setCurrentIndex(std::max(0, kp));
    edtEntrustPrice = new QLineEdit(order.price, this);
    edtEntrustPrice->setObjectName(QStringLiteral("edtEntrustPrice"));
    edtEntrustAmount = new QLineEdit(order.volume, this);
    edtEntrustAmount->setObjectName(QStringLiteral("edtEntrustAmount"));

    btnOK = new QPushButton(tr2("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(tr2("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* form = new QFormLayout(this);
    form->addRow(tr2("合约代码"), edtContractCode);
    form->addRow(tr2("交易编码"), edtFutuAccount);
    form->addRow(tr2("买卖"), cbbEntrustBS);
    form->addRow(tr2("开平"), cbbEntrustKP);
    form->addRow(tr2("委托价格"), edtEntrustPrice);
    form->addRow(tr2("委托手数"), edtEntrustAmount);
    form->addRow(QString(), chkHedge);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);

    // Called once here so the initial selection is coloured; after that each index change
    // recolours it.
    colourDirection();
    connect(cbbEntrustBS, &QComboBox::currentIndexChanged, this, [this] { colourDirection(); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // accept() is reached only when btnOKClick returns true; on a rejected input the dialog
        // stays open with focus on the bad field.
        logsys::guarded(kClass, "btnOKClick", [&] {
            if (btnOKClick()) accept();
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPreMody::colourDirection() {
    // Buy maroon, sell green, as the order grids colour them.
    const bool buy = cbbEntrustBS->currentIndex() == 0;
    cbbEntrustBS->setStyleSheet(buy ? QStringLiteral("color: #800000;") : QStringLiteral("color: #008000;"));
}

bool TfrmPreMody::btnOKClick() {
    // Price is checked before volume, so when both are bad only the price message appears and the
    // price edit gets the focus.
    if (!ParsePrice(edtEntrustPrice->text())) {
        Warn(tr2("请输入合法的价格"));
        edtEntrustPrice->setFocus();
        return false;
    }
    const std::optional<long long> volume = ParseVolume(edtEntrustAmount->text());
    // A volume of zero, a negative volume or unparsable text is rejected alike.
    if (!volume || *volume <= 0) {
        Warn(tr2("请输入合法的手数"));
        edtEntrustAmount->setFocus();
        return false;
    }
    return true;
}

// Returns the item data of the two lists, not their translated text, together with the trimmed
// price and volume text.
ParkedEdit TfrmPreMody::Edit() const {
    return ParkedEdit{cbbEntrustBS->currentData().toString(), cbbEntrustKP->currentData().toString(),
                      edtEntrustPrice->text().trimmed(), edtEntrustAmount->text().trimmed()};
}

}  // namespace pravex::orders::parked::ui
