/*
 * The login dialog lays out its widgets in code and hands every decision to a LoginDialogLogic,
 * which reads the fields and drives the window back through the view methods such as Input,
 * MessageBox, Focus, SetConfirmCode and EndDialog. The site list mirrors config_.LoginServers; a
 * user's change of row reaches the logic through currentRowChanged, while rows set by code have
 * signals blocked and are passed on explicitly. An optional background speed test may replace the
 * chosen site when Login is pressed. The first showing translates captions and calls FormShow;
 * EndDialog drops the test and empties the password boxes before closing.
 */
#include "session/login/ui/ufrmLogin.h"

#include "i18n/ui/FormTranslator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QCheckBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include "config/LoadIniFile_Impl.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "session/login/ui/ConfirmCodeImage.h"
#include "session/login/ui/TPasswordEdit.h"
#include "session/login/ui/TfrmKeyBoard.h"
#include "session/login/ui/TfrmWaitting.h"
#include "session/sites/FrontChoice.h"
#include "session/sites/SiteSpeedTest.h"
#include "session/sites/ui/TfrmCommConfig.h"
#include "session/sites/ui/TfrmTestSpeed.h"

namespace pravex::login {

// The generator for confirm-code pictures is seeded from the current time in milliseconds; build()
// runs first so the widgets exist when logic_ is made with a reference to this view.
TfrmLogin::TfrmLogin(TLoadIniFile_Impl& config, ILoginServices& services, LoginDialogOptions options,
                     QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), config_(config),
      random_(quint32(QDateTime::currentMSecsSinceEpoch())) {
    build();
    logic_ = std::make_unique<LoginDialogLogic>(config, *this, services, std::move(options));
    // Default message box: the four BoxIcon values map to Qt icons and the box runs modally.
    // ShowBox and AskBox can be replaced, and MessageBox and AskYesNo only go through them.
    ShowBox = [this](const QString& text, const QString& caption, BoxIcon icon) {
        QMessageBox box(this);
        box.setWindowTitle(caption);
        box.setText(text);
        box.setIcon(icon == BoxIcon::Error     ? QMessageBox::Critical
                    : icon == BoxIcon::Warning ? QMessageBox::Warning
                    : icon == BoxIcon::Information ? QMessageBox::Information
                                                   : QMessageBox::NoIcon);
        box.exec();
    };
    AskBox = [this](const QString& text, const QString& caption) {
        return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
}

TfrmLogin::~TfrmLogin() = default;

// False when no test exists, for example before AutoFast started one or after mode 2 dropped it.
bool TfrmLogin::SpeedTestRunning() const { return autoSpeed_ && autoSpeed_->Running(); }

// Mode 0 starts the existing test or a new one, 1 discards the old test and starts a new one on
// the current site list, 2 only discards it; any other mode does nothing.
void TfrmLogin::PrepareSpeedTest(int mode) {
    if (mode == 2 || mode == 1) autoSpeed_.reset();  // 1: the site list may have changed
    if (mode != 0 && mode != 1) return;
    if (!autoSpeed_) autoSpeed_ = std::make_unique<sites::SiteSpeedTest>(SpeedProber);
    autoSpeed_->Start(config_.LoginServers);
}

void TfrmLogin::btnLoginClick() {
    // The fastest site of a finished background test replaces the choice;
    // a test still probing has no winner yet and changes nothing.
    if (config_.AutoFast && autoSpeed_ && !autoSpeed_->Running()) {
        // PickWinner counts sites from 1, so winner 3 selects row 2, and anything outside the list
        // (0 gives -1) leaves the choice. setCurrentRow emits currentRowChanged, so the logic
        // learns the new site before StartLogin.
        const int row = autoSpeed_->PickWinner() - 1;
        if (row >= 0 && row < lstLoginServer->count()) lstLoginServer->setCurrentRow(row);
    }
    logic_->StartLogin();
}

void TfrmLogin::build() {
    setObjectName(QStringLiteral("frmLogin"));
    setFixedSize(478, 303);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QDialog#frmLogin{background:white;border:1px solid #1d4f91;}"));
    QFont f = font();
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                   QStringLiteral("Noto Sans CJK SC")});
    f.setPixelSize(12);
    setFont(f);

    // Created first, so every later widget lies above it; it paints the blue header gradient and,
    // through the event filter, lets the frameless window be dragged.
    imgBG = new QLabel(this);
    imgBG->setGeometry(0, 0, 478, 303);
    imgBG->setScaledContents(true);
    imgBG->installEventFilter(this);
    imgBG->setStyleSheet(QStringLiteral(
        "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #1d4f91,stop:0.22 #3b78c2,stop:0.2201 white,stop:1 white);"));

    imgClose = new QLabel(QStringLiteral("✕"), this);
    imgClose->setGeometry(436, 0, 42, 20);
    imgClose->setAlignment(Qt::AlignCenter);
    imgClose->setCursor(Qt::PointingHandCursor);
    imgClose->setStyleSheet(QStringLiteral("color:white;background:#c0392b;"));
    imgClose->installEventFilter(this);
    img2 = new QLabel(QStringLiteral("EN"), this);
    img2->setGeometry(408, 0, 25, 25);
    img2->setAlignment(Qt::AlignCenter);
    img2->setStyleSheet(QStringLiteral("color:white;"));
    img2->setCursor(Qt::PointingHandCursor);
    img2->installEventFilter(this);

    lblCaption = new QLabel(QStringLiteral("期货网上交易2009"), this);
    QFont cf(QStringLiteral("楷体_GB2312"));
    cf.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN"),
                    QStringLiteral("Noto Serif CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    cf.setPixelSize(24);
    cf.setBold(true);
    lblCaption->setFont(cf);
    lblCaption->setStyleSheet(QStringLiteral("color:white;"));
    lblCaption->setGeometry(20, 14, 380, 36);
    lblIpv6 = new QLabel(QStringLiteral("支持[IPv6]网络 "), this);
    lblIpv6->setStyleSheet(QStringLiteral("color:#d0d0d0;"));
    lblIpv6->setGeometry(360, 46, 110, 16);

    lstLoginServer = new QListWidget(this);
    lstLoginServer->setGeometry(14, 80, 148, 176);
    lstLoginServer->setUniformItemSizes(true);

    const int lx = 180, ex = 250;
    lblUserName = new QLabel(QStringLiteral("交易帐号："), this);
    lblUserName->setGeometry(lx, 84, 70, 20);
    lblUserName->setToolTip(QStringLiteral("1"));
    edtFundAccount = new QLineEdit(this);
    edtFundAccount->setGeometry(ex, 82, 121, 22);
    edtFundAccount->setMaxLength(kMaxAccountInput);
    chkSaveName = new QCheckBox(QStringLiteral("记住帐号"), this);
    chkSaveName->setGeometry(380, 84, 90, 20);

    lblUserPass = new QLabel(QStringLiteral("交易密码："), this);
    lblUserPass->setGeometry(lx, 114, 70, 20);
    edtClientKey = new TPasswordEdit(this);
    edtClientKey->setGeometry(ex, 112, 121, 22);
    // The password limit kMaxPasswordInput replaces the 16 set by the TPasswordEdit constructor.
    edtClientKey->setMaxLength(kMaxPasswordInput);
    btnKeyboard = new QPushButton(QStringLiteral("软键盘"), this);
    btnKeyboard->setFlat(true);
    btnKeyboard->setGeometry(380, 112, 60, 22);

    // The PIN row shares the confirm-code row's place and starts hidden; lstLoginServerClick shows
    // it for certificate channels and moves the confirm-code rows down.
    LabelPin = new QLabel(QStringLiteral("PIN码："), this);
    LabelPin->setGeometry(lx, 144, 70, 20);
    edtPin = new TPasswordEdit(this);
    edtPin->setGeometry(ex, 142, 121, 22);
    LabelPin->hide();
    edtPin->hide();

    lblPicPass = new QLabel(QStringLiteral("验证码："), this);
    lblPicPass->setGeometry(lx, 144, 70, 20);
    edtPicPass = new QLineEdit(this);
    edtPicPass->setGeometry(ex, 142, 121, 22);
    imgPicPass = new QLabel(this);
    imgPicPass->setGeometry(ex, 168, 121, 34);
    lblRefresh = new QLabel(QStringLiteral("<u>重新获得验证码</u>"), this);
    lblRefresh->setGeometry(380, 178, 96, 18);
    lblRefresh->setCursor(Qt::PointingHandCursor);
    lblRefresh->installEventFilter(this);
    btnPassword = new QPushButton(QStringLiteral("改  密"), this);
    btnPassword->setFlat(true);
    btnPassword->setGeometry(380, 142, 60, 22);

    btnLogin = new QPushButton(QStringLiteral("登录"), this);
    btnLogin->setGeometry(180, 262, 64, 26);
    btnLogin->setDefault(true);
    btnTestSpeed = new QPushButton(QStringLiteral("站点测试"), this);
    btnTestSpeed->setGeometry(250, 262, 70, 26);
    btnCommConfig = new QPushButton(QStringLiteral("通讯配置"), this);
    btnCommConfig->setGeometry(326, 262, 70, 26);
    btn2 = new QPushButton(QStringLiteral("退出"), this);
    btn2->setGeometry(402, 262, 64, 26);
    // Click focus only, so Tab skips these buttons and runs from the boxes to Login.
    for (QPushButton* b : {btnTestSpeed, btnCommConfig, btn2}) b->setFocusPolicy(Qt::ClickFocus);

    setTabOrder(edtFundAccount, edtClientKey);
    setTabOrder(edtClientKey, edtPin);
    setTabOrder(edtPin, edtPicPass);
    setTabOrder(edtPicPass, btnLogin);
    // The filter lets Enter and the arrow keys move between these four boxes.
    for (QLineEdit* e : {edtFundAccount, static_cast<QLineEdit*>(edtClientKey), static_cast<QLineEdit*>(edtPin), edtPicPass})
        e->installEventFilter(this);

    frmKeyBoard = new TfrmKeyBoard(this);
    frmWaitting = new TfrmWaitting(this);

    connect(btnLogin, &QPushButton::clicked, this,
            [this] { logsys::guarded("TfrmLogin", "btnLoginClick", [&] { btnLoginClick(); }); });
    connect(btn2, &QPushButton::clicked, this, [this] { logic_->Cancel(); });
    connect(btnKeyboard, &QPushButton::clicked, this, &TfrmLogin::btnKeyboardClick);
    connect(btnPassword, &QPushButton::clicked, this, [this] { OpenPasswordChange(); });
    connect(btnTestSpeed, &QPushButton::clicked, this,
            [this] { logsys::guarded("TfrmLogin", "btnTestSpeedClick", [&] { btnTestSpeedClick(); }); });
    connect(btnCommConfig, &QPushButton::clicked, this,
            [this] { logsys::guarded("TfrmLogin", "btnCommConfigClick", [&] { btnCommConfigClick(); }); });
    // Reaches the logic only for changes made while signals flow: the user's clicks, btnLoginClick
    // and btnTestSpeedClick; addSiteLines and SelectSite block it.
    connect(lstLoginServer, &QListWidget::currentRowChanged, this, [this](int row) {
        logic_->SelectSite(row);
        lstLoginServerClick();
    });
    // A double click logs in only while Login is enabled, following the same state the logic sets
    // on the button.
    connect(lstLoginServer, &QListWidget::itemDoubleClicked, this, [this] {
        if (btnLogin->isEnabled()) logic_->StartLogin();
    });
    auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(f11, &QShortcut::activated, this, [this] { logic_->mniAlterLoginTypeClick(); });

    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void TfrmLogin::FillSites(const std::function<QString(const QString&)>& selectLanguage) {
    selectLanguage_ = selectLanguage;
    addSiteLines();
    // The lines must exist before the logic restores its saved site index.
    logic_->RestoreSiteIndex();
}

void TfrmLogin::addSiteLines() {
    // Blocked so clearing and refilling report no row changes to the logic. Without a language
    // selector a line shows the name up to its first '#', so "Main#Backup" lists as "Main".
    const QSignalBlocker block(lstLoginServer);
    lstLoginServer->clear();
    for (const TSiteEntry& entry : config_.LoginServers) {
        const QString name = siteName(entry);
        lstLoginServer->addItem(selectLanguage_ ? selectLanguage_(name) : name.section(QLatin1Char('#'), 0, 0));
    }
}

void TfrmLogin::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The set-up below runs on the first showing only; later showings just pass through QDialog.
    if (shown_) return;
    shown_ = true;
    i18n::TranslateForm(this, QStringLiteral("PravexClient"));
    // Captions of controls without a name take their message translation.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->objectName().isEmpty() && label->pixmap().isNull()) label->setText(GetTransInfo(label->text()));
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        if (button->objectName().isEmpty()) button->setText(GetTransInfo(button->text()));
    lblCaption->setText(GetTransInfo(config_.Caption));
    // Hidden confirm-code widgets make Input report confirmVisible false.
    if (!config_.UseConfirmCode)
        for (QWidget* w : {static_cast<QWidget*>(lblPicPass), static_cast<QWidget*>(edtPicPass),
                           static_cast<QWidget*>(imgPicPass), static_cast<QWidget*>(lblRefresh)})
            w->hide();
    logic_->FormShow();
    // With AutoFast the background test starts here, so a winner may be ready by the time Login is
    // pressed.
    if (config_.AutoFast) PrepareSpeedTest(0);
    // Sets the PIN and confirm-code layout for whatever row is current at this point.
    lstLoginServerClick();
    // Without a PasswordChange handler the change-password button is disabled; without
    // SwitchLanguage the language label is hidden.
    if (!PasswordChange) btnPassword->setEnabled(false);
    // The label names the other language: "中" while English is active, "EN" otherwise.
    img2->setText(i18n::Translator::current().english() ? QStringLiteral("中") : QStringLiteral("EN"));
    img2->setVisible(bool(SwitchLanguage));
}

void TfrmLogin::lstLoginServerClick() {
    const int row = lstLoginServer->currentRow();
    // No current row, such as -1 after a cleared selection, leaves the layout as it is.
    if (row < 0 || row >= int(config_.LoginServers.size())) return;
    const QString channel = siteSecureChannel(config_.LoginServers[size_t(row)]);
    // Only the two certificate secure channels need a PIN.
    const bool cert = channel == QLatin1String(kSecureChannelGer) || channel == QLatin1String(kSecureChannelXasj);
    LabelPin->setVisible(cert);
    edtPin->setVisible(cert);
    const int t = edtClientKey->y();
    // Rows under the password move 30 pixels when the PIN row shows: with the password box at y
    // 112 and the PIN at 142, the confirm-code box goes to 140 or 170 and its picture to 166 or
    // 196.
    const int top = cert ? edtPin->y() : t;
    lblPicPass->move(lblPicPass->x(), top + 30);
    edtPicPass->move(edtPicPass->x(), top + 28);
    imgPicPass->move(imgPicPass->x(), top + 54);
    lblRefresh->move(lblRefresh->x(), top + 62);
    btnPassword->move(btnPassword->x(), top + 28);
}

bool TfrmLogin::eventFilter(QObject* watched, QEvent* e) {
    // Releases on the close, refresh and language labels are consumed, so nothing else reacts to
    // them.
    if (e->type() == QEvent::MouseButtonRelease) {
        if (watched == imgClose) {
            logic_->Cancel();
            return true;
        }
        if (watched == lblRefresh) {
            logic_->GetPicPass();
            return true;
        }
        if (watched == img2) {
            logsys::guarded("TfrmLogin", "img2Click", [&] { img2Click(); });
            return true;
        }
    }
    if (watched == lblRefresh && e->type() == QEvent::Enter) lblRefresh->setStyleSheet(QStringLiteral("color:red;"));
    if (watched == lblRefresh && e->type() == QEvent::Leave) lblRefresh->setStyleSheet(QStringLiteral("color:black;"));
    // A press records the cursor's offset from the window corner; moves with the left button held
    // place the window so that offset stays, dragging the frameless dialog by its background.
    if (watched == imgBG && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove)) {
        // Only mouse events are QMouseEvents; the background sees every other kind too.
        auto* m = static_cast<QMouseEvent*>(e);
        if (e->type() == QEvent::MouseButtonPress) dragFrom_ = m->globalPosition().toPoint() - frameGeometry().topLeft();
        if (e->type() == QEvent::MouseMove && (m->buttons() & Qt::LeftButton)) move(m->globalPosition().toPoint() - dragFrom_);
    }
    // Inside the four line edits Enter, Return and Down move to the next field and Up to the
    // previous, consumed so the default Login button does not fire from a box.
    if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Shift or Alt combinations go straight to the box, untouched by this navigation.
        if (k->modifiers() & (Qt::ShiftModifier | Qt::AltModifier)) return false;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Up) {
            // Up in the account box, the first field, is swallowed and leaves focus there.
            if (watched != edtFundAccount) focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmLogin::keyPressEvent(QKeyEvent* e) {
    // Escape goes to the logic's Cancel instead of QDialog's own reject.
    if (e->key() == Qt::Key_Escape) {
        logic_->Cancel();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Toggles the soft keyboard: a click while it shows closes it; otherwise it is attached to the
// password box, placed just below it and run modally.
void TfrmLogin::btnKeyboardClick() {
    edtClientKey->setFocus();
    if (frmKeyBoard->isVisible()) {
        frmKeyBoard->close();
        return;
    }
    frmKeyBoard->Attach(edtClientKey);
    frmKeyBoard->move(mapToGlobal(QPoint(edtClientKey->x(), edtClientKey->y() + edtClientKey->height())));
    frmKeyBoard->exec();
}

void TfrmLogin::btnTestSpeedClick() {
    sites::TfrmTestSpeed speed(config_.LoginServers, SpeedProber, this);
    if (speed.exec() != QDialog::Accepted) return;
    // ChosenSite counts from 1; a result outside the list leaves the current row.
    const int row = speed.ChosenSite() - 1;
    if (row >= 0 && row < lstLoginServer->count()) lstLoginServer->setCurrentRow(row);
}

void TfrmLogin::btnCommConfigClick() {
    // Row from before the configuration window, which may shorten the list.
    const int previous = lstLoginServer->currentRow();
    sites::TfrmCommConfig settings(config_, this);
    if (settings.exec() != QDialog::Accepted) return;
    // The window has written the list; the lines follow it, the choice stays when it still exists.
    config_.ReloadLoginServers();
    addSiteLines();
    // The old row stays if it still exists, else -1 clears the selection; SelectSite blocks the
    // row signal, so the logic is told directly on the next line.
    const int row = previous < lstLoginServer->count() ? previous : -1;
    SelectSite(row);
    logic_->SelectSite(row);
    // The site list may have changed, so a test is dropped and, with AutoFast, started afresh.
    PrepareSpeedTest(config_.AutoFast ? 1 : 2);
    lstLoginServerClick();
}

void TfrmLogin::img2Click() {
    if (SwitchLanguage) SwitchLanguage();
}

// ---- ILoginView

LoginInput TfrmLogin::Input() const {
    LoginInput in;
    in.account = edtFundAccount->text();
    in.password = edtClientKey->Password();
    in.pin = edtPin->Password();
    in.confirmCode = edtPicPass->text();
    // isHidden reflects the explicit hide() calls, so the flags hold even while the dialog itself
    // is not shown.
    in.pinVisible = !edtPin->isHidden();
    in.confirmVisible = !edtPicPass->isHidden();
    return in;
}

bool TfrmLogin::SaveNameChecked() const { return chkSaveName->isChecked(); }

void TfrmLogin::ShowUserInfo(bool remember, const QString& lastId) {
    chkSaveName->setChecked(remember);
    edtFundAccount->setText(lastId);
}

void TfrmLogin::MessageBox(const QString& text, const QString& caption, BoxIcon icon) {
    if (ShowBox) ShowBox(text, caption, icon);
}

// Without an AskBox handler the answer is no.
bool TfrmLogin::AskYesNo(const QString& text, const QString& caption) { return AskBox && AskBox(text, caption); }

void TfrmLogin::Focus(LoginField field) {
    switch (field) {
    case LoginField::Account: edtFundAccount->setFocus(); break;
    case LoginField::Password: edtClientKey->setFocus(); break;
    case LoginField::Pin: edtPin->setFocus(); break;
    case LoginField::ConfirmCode: edtPicPass->setFocus(); break;
    case LoginField::None: break;
    }
}

void TfrmLogin::SetLoginEnabled(bool enabled) { btnLogin->setEnabled(enabled); }

void TfrmLogin::ShowWaiting(bool visible) {
    if (visible) {
        frmWaitting->show();
        // Raised so the strip sits above the dialog.
        frmWaitting->raise();
    } else {
        frmWaitting->hide();
    }
}

void TfrmLogin::SetConfirmCode(const QString& code) {
    // Drawn at the label's current size with the dialog's time-seeded generator.
    imgPicPass->setPixmap(QPixmap::fromImage(DrawConfirmCode(code, imgPicPass->size(), random_)));
}

void TfrmLogin::ClearConfirmBox() { edtPicPass->clear(); }

void TfrmLogin::SetLoginTypeLabel(const QString& text) {
    lblUserName->setText(text);
    // The tooltip carries the logic's login type, or "1" while logic_ is still null during
    // construction.
    lblUserName->setToolTip(logic_ ? logic_->LoginType() : QStringLiteral("1"));
}

void TfrmLogin::SelectSite(int index) {
    // Signals blocked, so a row chosen by code neither reaches logic_->SelectSite nor re-lays the
    // PIN row; callers do those steps themselves. Index -1 also clears the highlight.
    const QSignalBlocker block(lstLoginServer);
    lstLoginServer->setCurrentRow(index);
    if (index < 0) lstLoginServer->clearSelection();
}

void TfrmLogin::OpenPasswordChange() {
    if (PasswordChange) PasswordChange();
}

void TfrmLogin::EndDialog(bool ok) {
    frmWaitting->hide();
    // Discards any background test and empties both password boxes before the dialog closes with
    // its result.
    PrepareSpeedTest(2);
    edtClientKey->Wipe();
    edtPin->Wipe();
    if (ok)
        accept();
    else
        reject();
}

}  // namespace pravex::login
