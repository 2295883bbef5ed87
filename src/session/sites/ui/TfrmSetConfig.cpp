/*
 * The editor for a single site. It is seeded from SiteEditorValues, and Values() reads the same
 * fields back from the controls. OK runs checkSiteEditor and accepts the dialog only when no
 * problem is reported. Otherwise it emits inputRejected and, when the dialog is visible, shows the
 * text in a message box.
 */
#include "session/sites/ui/TfrmSetConfig.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>

#include "i18n/Translation.h"

namespace pravex::sites {

TfrmSetConfig::TfrmSetConfig(const SiteEditorValues& v, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSetConfig"));
    setWindowTitle(QStringLiteral("站点设置"));
    edtChName = new QLineEdit(v.chineseName, this);
    edtEnName = new QLineEdit(v.englishName, this);
    edtAddress = new QLineEdit(v.address, this);
    edtPort = new QLineEdit(v.port, this);
    // Only digits are accepted, at most five, so an out-of-range port is left to checkSiteEditor.
    edtPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), edtPort));
    cbbKind = new QComboBox(this);
    cbbKind->addItems({QString::fromLatin1(kSiteKindLoginServer), QString::fromLatin1(kSiteKindNameServer)});
    // Any kind other than the name-server label selects the login-server entry.
    cbbKind->setCurrentIndex(v.kind == QLatin1String(kSiteKindNameServer) ? 1 : 0);
    cbbCipher = new QComboBox(this);
    cbbCipher->addItems({QStringLiteral("无"), QStringLiteral("格尔国密"), QStringLiteral("信安国密")});
    // Values() returns this index as cipherChoice, so the order of the three entries is what the
    // number means.
    cbbCipher->setCurrentIndex(v.cipherChoice);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("中文名称"), edtChName);
    form->addRow(QStringLiteral("英文名称"), edtEnName);
    form->addRow(QStringLiteral("地址"), edtAddress);
    form->addRow(QStringLiteral("端口"), edtPort);
    form->addRow(QStringLiteral("类型"), cbbKind);
    form->addRow(QStringLiteral("国密类型"), cbbCipher);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSetConfig::btnOkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

SiteEditorValues TfrmSetConfig::Values() const {
    // The kind is returned as the combo's text, which is one of the two site-kind labels.
    return SiteEditorValues{edtChName->text(), edtEnName->text(), edtAddress->text(), edtPort->text(),
                            cbbKind->currentText(), cbbCipher->currentIndex()};
}

void TfrmSetConfig::btnOkClick() {
    if (const std::optional<QString> problem = checkSiteEditor(Values())) {
        emit inputRejected(*problem);
        // The dialog stays open after a rejection, so the user can correct the field.
        if (isVisible()) QMessageBox::information(this, GetTransInfo(QStringLiteral("操作提示")), GetTransInfo(*problem));
        return;
    }
    accept();
}

}  // namespace pravex::sites
