/*
 * Runs the change before login in two steps. btnOKClick validates through CheckChangePassNew and
 * asks the site to connect with the old password. OnTradeConnected then sends the trade password
 * change behind RunBehindWait. waiting_ ties the two steps together: it is set while the
 * connection is pending and cleared by the first of OnTradeConnected or OnConnectFailed, and any
 * later call is ignored.
 */
#include "security/ui/TfrmChangePassNew.h"

#include "logsys/AppLog.h"
#include "security/ui/PasswordBoxes.h"
#include "security/ui/WindowCommon.h"
#include "session/login/ui/TPasswordEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pravex::security::ui {

TfrmChangePassNew::TfrmChangePassNew(QString account, int siteIndex, bool pinAsked, ChangePassNewPorts ports,
                                     QWidget* parent)
    : SecurityDialog(parent), account_(std::move(account)), siteIndex_(siteIndex), ports_(std::move(ports)) {
    setObjectName(QStringLiteral("frmChangePassNew"));
    setWindowTitle(tr("修改密码"));
    auto* v = new QVBoxLayout(this);
    lblAccount = new QLabel(tr("资金帐号：") + account_, this);
    lblAccount->setObjectName(QStringLiteral("lblAccount"));
    v->addWidget(lblAccount);
    boxes = new PasswordBoxes(this);
    LabelPin = new QLabel(tr("PIN码："), this);
    LabelPin->setObjectName(QStringLiteral("LabelPin"));
    edtPin = new login::TPasswordEdit(this);
    edtPin->setObjectName(QStringLiteral("edtPin"));
    // Row 4 is the first free row after the four rows (0-3) of the boxes.
    boxes->grid->addWidget(LabelPin, 4, 0);
    boxes->grid->addWidget(edtPin, 4, 1);
    LabelPin->setVisible(pinAsked);
    edtPin->setVisible(pinAsked);
    v->addWidget(boxes);
    addButtonRow(v);
    // The extra 25 pixels make room for the PIN row.
    setFixedSize(300, pinAsked ? 300 : 275);
    connect(btnOK, &QPushButton::clicked, this,
            [this] { logsys::guarded("TfrmChangePassNew", "btnOKClick", [&] { btnOKClick(); }); });
    boxes->edtOldPass->setFocus();
}

TfrmChangePassNew::~TfrmChangePassNew() = default;

void TfrmChangePassNew::btnOKClick() {
    PassInput in;
    in.account = account_;
    in.oldPassword = boxes->edtOldPass->Password();
    in.newPassword = boxes->edtNewPass->Password();
    in.confirm = boxes->edtConfirmPass->Password();
    in.pin = edtPin->Password();
    // isHidden follows setVisible even before the window is shown, unlike isVisible, so the PIN is
    // required exactly when its row was enabled.
    in.pinAsked = !edtPin->isHidden();
    if (const auto r = CheckChangePassNew(in)) {
        ShowRefusal(ShowBox, *r, *boxes, edtPin);
        return;
    }
    waiting_ = true;
    // OK stays disabled until the connection answers, so a second click cannot start another
    // connect.
    btnOK->setEnabled(false);
    if (ports_.ConnectSite) ports_.ConnectSite(siteIndex_, account_, in.oldPassword.trimmed());
}

void TfrmChangePassNew::OnConnectFailed(const QString& text) {
    if (!waiting_) return;
    waiting_ = false;
    btnOK->setEnabled(true);
    ShowBox(text, tr("错误信息"), BoxIcon::Error);
}

void TfrmChangePassNew::OnTradeConnected() {
    if (!waiting_) return;
    waiting_ = false;
    btnOK->setEnabled(true);
    const QByteArray oldEncoded = EncodedOf(boxes->edtOldPass->Password());
    const QByteArray newEncoded = EncodedOf(boxes->edtNewPass->Password());
    TRspInfo info{};
    const auto& change = ports_.change;
    const int accepted = RunBehindWait(this, [&] {
        // '2' is the counter's type for the trade password, the same as
        // PasswordTypeChar(PasswordKind::Trade).
        return change.SendChange ? change.SendChange(account_, '2', oldEncoded, newEncoded, &info) : 0;
    });
    if (accepted == 1) {
        boxes->ClearAll();
        edtPin->Wipe();
        accept();
        return;
    }
    // Only refusals are reported through ShowResult, with an empty new password; on success the
    // window just closes.
    if (change.ShowResult) change.ShowResult(false, info, PasswordKind::Trade, QString());
}


}  // namespace pravex::security::ui
