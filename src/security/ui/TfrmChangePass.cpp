/*
 * Runs the password change from the menu. The radio buttons pick the kind, and btnOKClick
 * validates through CheckChangePass, checks the trade link, and has send() hand the change to the
 * ports. Trade and fund changes block behind RunBehindWait and report through ShowResult. The
 * authorization code is only sent, and the window closes later through AnswerArrived. finish()
 * tells the server plug-in about a new trade password, wipes the boxes and accepts.
 */
#include "security/ui/TfrmChangePass.h"

#include "logsys/AppLog.h"
#include "security/ui/PasswordBoxes.h"
#include "security/ui/WindowCommon.h"
#include "session/login/ui/TPasswordEdit.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pravex::security::ui {

TfrmChangePass::TfrmChangePass(QString fundAccount, bool offerAuthorizationCode, ChangePassPorts ports, QWidget* parent)
    : SecurityDialog(parent), account_(std::move(fundAccount)), ports_(std::move(ports)) {
    setObjectName(QStringLiteral("frmChangePass"));
    setWindowTitle(tr("修改密码"));
    auto* v = new QVBoxLayout(this);
    auto* kinds = new QHBoxLayout;
    rbTrade = new QRadioButton(tr("交易密码"), this);
    rbTrade->setObjectName(QStringLiteral("rbTrade"));
    rbFund = new QRadioButton(tr("资金密码"), this);
    rbFund->setObjectName(QStringLiteral("rbFund"));
    rbAuthorization = new QRadioButton(tr("授权码"), this);
    rbAuthorization->setObjectName(QStringLiteral("rbAuthorization"));
    // The code button is hidden but stays in the group, so SelectKind can still check it.
    rbAuthorization->setVisible(offerAuthorizationCode);
    auto* group = new QButtonGroup(this);
    for (QRadioButton* rb : {rbTrade, rbFund, rbAuthorization}) {
        group->addButton(rb);
        kinds->addWidget(rb);
    }
    // Trade is the starting choice, matching the initial value of kind_.
    rbTrade->setChecked(true);
    kinds->addStretch();
    v->addLayout(kinds);
    boxes = new PasswordBoxes(this);
    v->addWidget(boxes);
    addButtonRow(v);
    connect(rbTrade, &QRadioButton::clicked, this, [this] { SelectKind(PasswordKind::Trade); });
    connect(rbFund, &QRadioButton::clicked, this, [this] { SelectKind(PasswordKind::Fund); });
    connect(rbAuthorization, &QRadioButton::clicked, this, [this] { SelectKind(PasswordKind::AuthorizationCode); });
    connect(btnOK, &QPushButton::clicked, this, [this] { logsys::guarded("TfrmChangePass", "btnOKClick", [&] { btnOKClick(); }); });
    boxes->edtOldPass->setFocus();
}

TfrmChangePass::~TfrmChangePass() = default;

void TfrmChangePass::SelectKind(PasswordKind kind) {
    logsys::guarded("TfrmChangePass", "rbTradeClick", [&] {
        kind_ = kind;
        QRadioButton* rb = kind == PasswordKind::Trade ? rbTrade : kind == PasswordKind::Fund ? rbFund : rbAuthorization;
        rb->setChecked(true);
        // Switching kind wipes every box, so nothing typed for one password goes out as another.
        // For the code, the old row and the meter are hidden and the new box takes the focus.
        boxes->ClearAll();
        const bool code = kind == PasswordKind::AuthorizationCode;
        boxes->ShowOldAndMeter(!code);
        (code ? boxes->edtNewPass : boxes->edtOldPass)->setFocus();
    });
}

void TfrmChangePass::btnOKClick() {
    PassInput in;
    in.account = account_;
    in.oldPassword = boxes->edtOldPass->Password();
    in.newPassword = boxes->edtNewPass->Password();
    in.confirm = boxes->edtConfirmPass->Password();
    if (const auto r = CheckChangePass(kind_, in)) {
        ShowRefusal(ShowBox, *r, *boxes);
        return;
    }
    // A missing TradeConnected port counts as disconnected.
    if (!ports_.TradeConnected || !ports_.TradeConnected()) {
        ShowBox(tr("交易服务器断开连接，请稍候重试！"), tr("操作提示"), BoxIcon::Warning);
        return;
    }
    const bool sent = send();
    // A code that went out is not yet a changed code: its answer decides.
    if (kind_ != PasswordKind::AuthorizationCode && sent) succeeded_ = true;
    // For the code, only AnswerArrived sets succeeded_, so this closes the window only if an
    // accepting answer already came in.
    if (succeeded_) finish();
}

void TfrmChangePass::AnswerArrived(bool accepted) {
    if (!accepted) return;
    succeeded_ = true;
    // While the window is hidden the acceptance is only recorded, and Succeeded() reports it.
    if (isVisible()) finish();
}

void TfrmChangePass::finish() {
    // Only a trade password reaches the plug-in; fund and code changes do not.
    if (kind_ == PasswordKind::Trade && ports_.TellServerPlugin) ports_.TellServerPlugin();
    boxes->ClearAll();
    accept();
}

bool TfrmChangePass::send() {
    if (kind_ == PasswordKind::AuthorizationCode) {
        const auto code = AuthorizationCodeValue(boxes->edtNewPass->Password());
        // Success here means the request went out (the port returned 0), not that the counter
        // accepted it. An unparsable code or a missing port counts as not sent.
        return code && ports_.SendAuthorizationCode && ports_.SendAuthorizationCode(*code) == 0;
    }
    const QByteArray oldEncoded = EncodedOf(boxes->edtOldPass->Password());
    const QByteArray newEncoded = EncodedOf(boxes->edtNewPass->Password());
    const char type = PasswordTypeChar(kind_);
    TRspInfo info{};
    // Blocks this call until the worker returns, while the wait window keeps the GUI painting. The
    // worker fills info, which is read only after it returns.
    const int accepted = RunBehindWait(this, [&] {
        return ports_.SendChange ? ports_.SendChange(account_, type, oldEncoded, newEncoded, &info) : 0;
    });
    // ShowResult runs for both outcomes. It gets the trimmed new password, so that a trade
    // password change can update the session's credentials.
    if (ports_.ShowResult) ports_.ShowResult(accepted == 1, info, kind_, boxes->edtNewPass->Password().trimmed());
    return accepted == 1;
}


}  // namespace pravex::security::ui
