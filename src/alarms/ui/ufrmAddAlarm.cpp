/*
 * Builds the alarm edit dialog and enforces its entry rules. The value box filters typed
 * characters through AcceptValueKey. OK runs CheckAlarmEdit, shows the translated refusal, and
 * moves the focus to the entry that must change. In modify mode the name, type and condition boxes
 * are disabled. That also turns off the duplicate-name check, because nameEditable is read from
 * the name box's enabled state.
 */
#include "alarms/ui/ufrmAddAlarm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <stdexcept>

#include "alarms/AlarmRules.h"
#include "alarms/AlarmSettingsLogic.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::alarms::ui {

namespace {
constexpr const char* kClass = "TfrmAddAlarm";
// Texts are Chinese keys, looked up by GetTransInfo for display.
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }
}  // namespace

TfrmAddAlarm::TfrmAddAlarm(const QString& title, QStringList namesInGrid, int language, QWidget* parent)
    : QDialog(parent), names_(std::move(namesInGrid)) {
    setObjectName(QStringLiteral("frmAddAlarm"));
    setWindowTitle(title);
    edtName = new QLineEdit(this);
    edtName->setMaxLength(kNameLength);
    cbbType = new QComboBox(this);
    cbbType->addItems(TypeTexts(language));
    cbbCondition = new QComboBox(this);
    cbbCondition->addItems(ConditionTexts());
    edtValue = new QLineEdit(this);
    edtValue->installEventFilter(this);
    auto* form = new QFormLayout(this);
    form->addRow(tr2("预警名称"), edtName);
    form->addRow(tr2("预警类型"), cbbType);
    form->addRow(tr2("预警条件"), cbbCondition);
    form->addRow(tr2("预警值"), edtValue);
    auto* buttons = new QHBoxLayout;
    btnOk = new QPushButton(tr2("确定"), this);
    btnCancel = new QPushButton(tr2("取消"), this);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] { logsys::guarded(kClass, "btnOkClick", [&] { btnOkClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter moves to the next field.
    for (QLineEdit* e : {edtName, edtValue})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
}

void TfrmAddAlarm::SetForModify(const QString& name, const QString& typeText, const QString& conditionText,
                                const QString& value) {
    edtName->setText(name);
    // findText gives -1 for a text that is not in the list; max clamps it to the first entry.
    cbbType->setCurrentIndex(std::max(0, cbbType->findText(typeText)));
    cbbCondition->setCurrentIndex(std::max(0, cbbCondition->findText(conditionText)));
    edtValue->setText(value);
    for (QWidget* w : std::initializer_list<QWidget*>{edtName, cbbType, cbbCondition}) w->setEnabled(false);
}

bool TfrmAddAlarm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == edtValue && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        const QString text = key->text();
        // Only single printable characters are judged. Backspace, arrows and other keys without
        // printable text pass through, and text that arrives another way, such as a paste, is left
        // to the number check on OK.
        if (text.size() == 1 && text[0].isPrint() && !AcceptValueKey(edtValue->text(), text[0])) return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmAddAlarm::btnOkClick() {
    const char* error = CheckAlarmEdit(edtName->text(), edtName->isEnabled(), names_, edtValue->text());
    if (error) {
        // Only the non-number refusal is logged, together with the rejected text.
        if (QString::fromUtf8(error) == QStringLiteral("预警值非法！"))
            logsys::logException(std::invalid_argument(edtValue->text().toStdString()), kClass, "btnOkClick");
        const QString text = tr2(error);
        if (Warn)
            Warn(text);
        else
            QMessageBox::warning(this, tr2("操作提示"), text);
        (edtName->text().trimmed().isEmpty() || QString::fromUtf8(error) == QStringLiteral("该预警名称已存在！") ? edtName : edtValue)
            ->setFocus();
        return;
    }
    accept();
}

}  // namespace pravex::alarms::ui
