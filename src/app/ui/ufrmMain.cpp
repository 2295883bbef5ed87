/*
 * Builds and runs the main trading window: menus, a non-movable tool bar, a vertical splitter
 * holding the quote tabs above the order panel and trade pages, two framed text lines, the status
 * bar and an optional tray icon. Most behaviour comes from std::function hooks that other parts
 * set; each menu item, timer tick and private message checks its hook at call time, so hooks set
 * after construction still take effect. An app-wide event filter feeds key and mouse input into
 * idle_, which the housekeeping timer reads. event() routes private messages through router_.
 * Every way out goes through closeEvent and the shutdown routine, which must be given
 * (deps_.shutdown is dereferenced without checks).
 */
#include "app/ui/ufrmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include "app/CaptionText.h"
#include "app/CloseDecision.h"
#include "app/OrderChannel.h"
#include "app/WindowGeometry.h"
#include "app/nexImpl.h"
#include "base/Gbk.h"
#include "app/ui/LinkIndicators.h"
#include "app/ui/PanelScroller.h"
#include "app/ui/TradePageKeys.h"
#include "app/ui/ufrmMail.h"
#include "base/IniFile.h"
#include "config/LoadIniFile_Impl.h"
#include "config/NameMask.h"
#include "i18n/LanguageSetting.h"
#include "i18n/LanguageSwitch.h"
#include "i18n/Translation.h"
#include "i18n/ui/FormTranslator.h"
#include "i18n/ui/LanguageMenu.h"
#include "logsys/AppLog.h"

namespace pravex::app {

// Shared by every TfrmMain in the process. closeEvent reads it, and both the WM_CLOSE_FOR_UPDATE
// handler and EndProgram clear it so that their closes skip the question.
std::atomic<bool> TfrmMain::AskBeforeClosing{true};

namespace {

// The label handed to logsys::guarded and router_.Dispatch for each guarded step in this file.
constexpr const char* kClass = "TfrmMain";

// The language switch hands over to the shell's shutdown routine.
class LanguageRestart final : public i18n::IShutdownRoutine {
public:
    // Keeps only a reference: the object is built on the stack inside the language click handler
    // and never outlives the routine it points to.
    explicit LanguageRestart(ShutdownRoutine& routine) : routine_(routine) {}
    // Requests a shutdown with restart set to true, so the program ends and starts again under the
    // new language.
    void shutdownAndRestart() override { routine_.RequestShutdown(ShutdownReason::LanguageSwitch, true); }

private:
    ShutdownRoutine& routine_;
};

// Every status bar field is made here: an object name plus 6 pixels of left and right margin. The
// label belongs to `parent` through Qt's parent ownership.
QLabel* statusLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setContentsMargins(6, 0, 6, 0);
    return l;
}

// A page that holds a single centred grey hint. Passing an empty text gives a blank page, which
// the trade tabs use.
QWidget* placeholderPage(QWidget* parent, const QString& text) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    auto* hint = new QLabel(text, page);
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color: #808080;"));
    layout->addWidget(hint);
    return page;
}

}  // namespace

// The default dialog hooks are set before InitMainForm runs, so the form is fully usable as built,
// and tests can still swap the hooks afterwards.
TfrmMain::TfrmMain(MainFormDeps deps, QWidget* parent) : QMainWindow(parent), deps_(std::move(deps)) {
    setObjectName(QStringLiteral("frmMain"));
    AskYesNo = [this](const QString& title, const QString& text) {
        // Modal; the result is true only when Yes is pressed.
        return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    ShowMessage = [this](const QString& title, const QString& text) {
        // Not modal: the box lives on the heap, deletes itself when closed, and the call returns
        // at once.
        auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    };
    ShowModalQuestionMessage = [this](const QString& title, const QString& text) {
        // Modal, on the stack, with only an OK button; exec() blocks until it is dismissed.
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok, this);
        box.exec();
    };
    // An Accepted result from the suggestions window means the program is to end.
    ExecMail = [](TfrmMail& mail) { return mail.exec() == QDialog::Accepted; };
    logsys::guarded(kClass, "FormCreate", [&] { InitMainForm(); });
}

TfrmMain::~TfrmMain() {
    // Undoes the app-wide filter installed in InitMainForm; the check covers a destructor that
    // runs after the application object is gone.
    if (qApp) qApp->removeEventFilter(this);
}

// Takes UTF-8 literals, for example the Chinese texts of this file, and passes them through
// GetTransInfo.
QString TfrmMain::tr2(const char* text) const { return GetTransInfo(QString::fromUtf8(text)); }

// The widgets are built first, because LinkIndicators receives the finished window and its
// pmConnect menu is copied afterwards. The tray comes after the config read, and the shutdown
// steps are registered last.
void TfrmMain::InitMainForm() {
    buildMenus();
    buildToolBar();
    buildRegions();
    buildStatusBar();
    links_ = new LinkIndicators(*this, deps_.config, deps_.shutdown);
    pmConnect = links_->pmConnect;
    qApp->installEventFilter(this);  // input resets the idle count (AppMessage)

    // Created stopped: only EnableSysTimer starts it.
    tmrSys = new QTimer(this);
    tmrSys->setObjectName(QStringLiteral("tmrSys"));
    tmrSys->setInterval(HousekeepingTick::kIntervalMs);
    // Each housekeeping hook forwards to a member hook that is looked up when the tick fires. A
    // hook that is still empty at that moment does nothing.
    HousekeepingHooks hooks;
    hooks.RefreshStatus = [this] {
        pnlTime->setText(QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss")));
    };
    hooks.OpenLock = [this] {
        // Queued so that the tick ends before a modal lock screen opens.
        QTimer::singleShot(0, this, [this] {
            if (OpenLock) logsys::guarded(kClass, "mniLockClick", OpenLock);
        });
    };
    hooks.PendingWindowChecks = [this] { if (PendingWindowChecks) PendingWindowChecks(); };
    hooks.StartUpdate = [this] { if (CheckPendingUpdate) CheckPendingUpdate(); };
    hooks.KeepAlive = [this] { if (KeepAlive) KeepAlive(); };
    // housekeeping_ keeps a reference to idle_. idle_ is declared before it, so idle_ is destroyed
    // after it.
    housekeeping_ = std::make_unique<HousekeepingTick>(idle_, std::move(hooks));
    connect(tmrSys, &QTimer::timeout, this, [this] { housekeeping_->OnTick(); });

    Session.AfterLoginSteps = DefaultAfterLoginSteps();
    // Without a config the flag stays false. Any nonzero stored value, not only 1, turns it on.
    if (deps_.config) {
        NoHintBeforeOut = deps_.config->ReadClientInteger(QStringLiteral("other"), QStringLiteral("bNoHintBeforOut"), 0) != 0;
    }
    // With no home directory, EntrustWay keeps its default code '7'.
    if (!deps_.homeDir.isEmpty())
        EntrustWay = ReadOrderChannelCode(deps_.homeDir + QStringLiteral("/EntrustWay.ini"), deps_.unscrambler);

    buildTray();
    installMessageHandlers();
    registerShutdownSteps();
    resize(1200, 760);
}

// Items are created disabled unless `enabled` is passed as true. Only exit, stay on top, online
// update and About work before other parts enable the rest.
void TfrmMain::buildMenus() {
    auto addMenu = [this](const char* name, const char* title) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(title));
        m->setObjectName(QLatin1String(name));
        return m;
    };
    auto addItem = [](QMenu* menu, const char* name, const char* text, bool enabled = false) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QLatin1String(name));
        a->setEnabled(enabled);  // enabled by the part that implements it
        return a;
    };
    mniSystem = addMenu("mniSystem", "系统(&S)");
    mniLock = addItem(mniSystem, "mniLock", "锁定(&L)");
    // Does nothing until OpenLock is set, and the item stays disabled until something enables it.
    connect(mniLock, &QAction::triggered, this, [this] {
        if (OpenLock) logsys::guarded(kClass, "mniLockClick", OpenLock);
    });
    addItem(mniSystem, "mniChangePass", "修改密码");
    addItem(mniSystem, "mniSysMsg", "系统消息");
    addItem(mniSystem, "mniQrySysMe", "全量系统消息");
    mniLanguages = mniSystem->addMenu(QStringLiteral("语言"));
    mniLanguages->setObjectName(QStringLiteral("mniLanguages"));
    mniSystem->addSeparator();
    // Goes through close(), so closeEvent still decides whether to ask or to show the suggestions
    // window.
    mniExit = addItem(mniSystem, "mniExit", "退出(&X)", true);
    connect(mniExit, &QAction::triggered, this, [this] { close(); });

    mniTrade = addMenu("mniTrade", "交易(&T)");
    addItem(mniTrade, "mniNormalEntrust", "普通委托");
    addItem(mniTrade, "mniMiniEntrust", "迷你委托");
    addItem(mniTrade, "mniCommEntrust", "通用委托");
    addItem(mniTrade, "mniCombineEntrust", "代理委托");
    addItem(mniTrade, "mniPreEntrust", "预埋单");

    mniQuote = addMenu("mniQuote", "行情(&Q)");
    mniTPrice = addItem(mniQuote, "mniTPrice", "期权链");
    addItem(mniQuote, "mniLevelPrice", "行情盘口");
    addItem(mniQuote, "NSelfPriceSelect", "自选普通行情");
    addItem(mniQuote, "mniNSelfArbiPriceSelect", "自选组合行情");

    mniQuery = addMenu("mniQuery", "查询(&C)");
    addItem(mniQuery, "mniBill", "结算单");
    addItem(mniQuery, "mniHisData", "历史查询");
    addItem(mniQuery, "mniQueryBail", "合约保证金信息");
    addItem(mniQuery, "mniQueryFare", "手续费查询");

    mniSetup = addMenu("mniSetup", "设置(&O)");
    mniEntrustConfig = addItem(mniSetup, "mniEntrustConfig", "交易参数设置");
    connect(mniEntrustConfig, &QAction::triggered, this, [this] {
        if (OpenEntrustConfig) logsys::guarded(kClass, "mniEntrustConfigClick", OpenEntrustConfig);
    });
    addItem(mniSetup, "mniGridStyle", "表格风格设置");
    addItem(mniSetup, "mniSetProxy", "代理客户设置");
    mniStayOnTop = addItem(mniSetup, "mniStayOnTop", "总在最前", true);
    mniStayOnTop->setCheckable(true);
    // The triggered signal carries the new check state, which SetStayOnTop then applies to the
    // window.
    connect(mniStayOnTop, &QAction::triggered, this, [this](bool on) {
        logsys::guarded(kClass, "mniStayOnTopClick", [&] { SetStayOnTop(on); });
    });
    addItem(mniSetup, "mniLockToolBar", "锁定工具栏");

    mniHelp = addMenu("mniHelp", "帮助(&H)");
    QAction* mniUpdate = addItem(mniHelp, "mniUpdate", "在线升级", true);
    connect(mniUpdate, &QAction::triggered, this, [this] {
        if (OpenUpgrade) logsys::guarded(kClass, "NUpdateClick", OpenUpgrade);
    });
    mniAbout = addItem(mniHelp, "mniAbout", "关于", true);
    connect(mniAbout, &QAction::triggered, this, [this] {
        QMessageBox::about(this, tr2("关于"), ConfiguredCaption() + QStringLiteral("\nV") + deps_.version);
    });

    // The language menu is filled only when translation is on and a shutdown routine exists,
    // because a switch restarts through it.
    if (deps_.translate && deps_.shutdown) {
        logsys::guarded(kClass, "BuildLanguageMenu", [&] {
            i18n::BuildLanguageMenu(mniLanguages);
            i18n::CheckLanguageMenu(mniLanguages);
            connect(mniLanguages, &QMenu::triggered, this, [this](QAction* item) {
                logsys::guarded(kClass, "mniLanguageClick", [&] {
                    // Built afresh on every click from the home directory, the locales directory
                    // and the language in use at that moment.
                    const i18n::LanguageSwitch languageSwitch(deps_.homeDir, i18n::defaultLocalesDir(),
                                                              i18n::Translator::current().language());
                    LanguageRestart restart(*deps_.shutdown);
                    // When no switch takes place, CheckLanguageMenu runs again so the menu's check
                    // marks are redone.
                    if (!i18n::SwitchLanguage(this, item, languageSwitch, restart))
                        i18n::CheckLanguageMenu(mniLanguages);
                });
            });
        });
    }
}

void TfrmMain::buildToolBar() {
    tbMain = addToolBar(QStringLiteral("工具栏"));
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // All its actions start disabled and are enabled only after login.
    tbMain->setMovable(false);
    auto add = [this](const char* name, const char* text, QStyle::StandardPixmap icon) {
        QAction* a = tbMain->addAction(style()->standardIcon(icon), QString::fromUtf8(text));
        a->setObjectName(QLatin1String(name));
        a->setEnabled(false);  // until logged in
        return a;
    };
    btnNormalEntrust = add("btnNormalEntrust", "普通委托", QStyle::SP_FileDialogDetailedView);
    btnMiniEntrust = add("btnMiniEntrust", "迷你委托", QStyle::SP_TitleBarMinButton);
    btnCommEntrust = add("btnCommEntrust", "通用委托", QStyle::SP_FileDialogListView);
    btnCombineEntrust = add("btnCombineEntrust", "代理委托", QStyle::SP_DirLinkIcon);
    tbMain->addSeparator();
    btnTPriceForm = add("btnTPriceForm", "期权链", QStyle::SP_FileDialogContentsView);
}

void TfrmMain::buildRegions() {
    splMain = new QSplitter(Qt::Vertical, this);
    splMain->setObjectName(QStringLiteral("splMain"));

    pnlPrice = new QWidget(splMain);
    pnlPrice->setObjectName(QStringLiteral("pnlPrice"));
    // The order panel is wrapped in PanelScroller below; this minimum keeps the splitter from
    // shrinking the quote area to nothing.
    pnlPrice->setMinimumHeight(150);  // a few quote rows stay visible beside a tall order panel
    auto* priceLayout = new QVBoxLayout(pnlPrice);
    priceLayout->setContentsMargins(0, 0, 0, 0);
    pcPrice = new QTabWidget(pnlPrice);
    pcPrice->setObjectName(QStringLiteral("pcPrice"));
    pcPrice->setTabPosition(QTabWidget::South);
    // Four quote tabs at the bottom edge, each holding the same "shown after login" hint.
    for (const char* page : {"自选合约", "期货", "期权", "套利"})
        pcPrice->addTab(placeholderPage(pcPrice, tr2("登录后显示行情")), tr2(page));
    priceLayout->addWidget(pcPrice);

    auto* bottom = new QWidget(splMain);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    pnlEntrustInput = new QGroupBox(tr2("委托下单"), bottom);
    pnlEntrustInput->setObjectName(QStringLiteral("pnlEntrustInput"));
    pnlEntrustInput->setMinimumWidth(260);
    auto* entrustLayout = new QVBoxLayout(pnlEntrustInput);
    entrustLayout->addWidget(placeholderPage(pnlEntrustInput, tr2("登录后可下单")));
    // A low window scrolls the order panel instead of squeezing the quotes above it.
    bottomLayout->addWidget(new PanelScroller(pnlEntrustInput, bottom));

    pnlHold = new QWidget(bottom);
    pnlHold->setObjectName(QStringLiteral("pnlHold"));
    auto* holdLayout = new QVBoxLayout(pnlHold);
    holdLayout->setContentsMargins(0, 0, 0, 0);
    pcTrade = new QTabWidget(pnlHold);
    pcTrade->setObjectName(QStringLiteral("pcTrade"));
    // The sessions and the order actions number the pages in this order.
    for (const char* page : {"F3委托挂单", "F4委托查询", "成交查询", "资金查询"})
        pcTrade->addTab(placeholderPage(pcTrade, QString()), tr2(page));
    // The function key stays outside the translated title.
    pcTrade->addTab(placeholderPage(pcTrade, QString()), QStringLiteral("F7 ") + tr2("持仓查询"));
    pcTrade->addTab(placeholderPage(pcTrade, QString()), tr2("资金流水"));
    // The only trade tab with a visible hint; the others are blank placeholder pages.
    pcTrade->addTab(placeholderPage(pcTrade, tr2("此功能尚未开放")), tr2("F9银期转账"));
    // With at most kMaxEventLines rows, uniform item sizes let the list skip measuring each row.
    lstMessages = new QListWidget(pcTrade);
    lstMessages->setObjectName(QStringLiteral("lstMessages"));
    lstMessages->setUniformItemSizes(true);
    // pcTrade ends up with eight tabs: four from the loop (0 to 3), F7 at 4, then 5, F9 at 6, and
    // the message list at 7.
    pcTrade->addTab(lstMessages, tr2("消息"));
    chkShowHold = new QCheckBox(tr2("显示持仓"), pnlHold);
    chkShowHold->setObjectName(QStringLiteral("chkShowHold"));
    chkShowHold->setChecked(true);
    chkQryHoldByAction = new QCheckBox(tr2("区分投机套保"), pnlHold);
    chkQryHoldByAction->setObjectName(QStringLiteral("chkQryHoldByAction"));
    auto* tradeBoxes = new QWidget(pnlHold);
    auto* tradeBoxesLayout = new QHBoxLayout(tradeBoxes);
    tradeBoxesLayout->setContentsMargins(0, 0, 4, 0);
    tradeBoxesLayout->addWidget(chkQryHoldByAction);
    tradeBoxesLayout->addWidget(chkShowHold);
    // Both check boxes sit in the top-right corner of the tab bar, not inside any page.
    pcTrade->setCornerWidget(tradeBoxes, Qt::TopRightCorner);
    holdLayout->addWidget(pcTrade);
    bottomLayout->addWidget(pnlHold, 1);

    splMain->addWidget(pnlPrice);
    splMain->addWidget(bottom);
    // When the splitter resizes, the quote area and the bottom part share the change 3 to 2.
    splMain->setStretchFactor(0, 3);
    splMain->setStretchFactor(1, 2);

    auto* central = new QWidget(this);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(2, 2, 2, 2);
    centralLayout->setSpacing(2);
    centralLayout->addWidget(splMain, 1);
    pnlReturnMsg = new QLabel(central);
    pnlReturnMsg->setObjectName(QStringLiteral("pnlReturnMsg"));
    pnlEntrustHint = new QLabel(central);
    pnlEntrustHint->setObjectName(QStringLiteral("pnlEntrustHint"));
    // Both lines get the same frame and a 22-pixel minimum height. Text stays selectable with the
    // mouse so messages can be copied.
    for (QLabel* line : {pnlReturnMsg, pnlEntrustHint}) {
        line->setFrameShape(QFrame::StyledPanel);
        line->setMinimumHeight(22);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        centralLayout->addWidget(line);
    }
    setCentralWidget(central);
    // Must come after pcTrade and its tab order exist.
    InstallTradePageKeys(this, pcTrade);
}

void TfrmMain::buildStatusBar() {
    pnlChangeSite = statusLabel(this, "pnlChangeSite", QStringLiteral("站点: 未连接"));
    imgNet = statusLabel(this, "imgNet", QStringLiteral("交易 ●"));
    imgInfoNet = statusLabel(this, "imgInfoNet", QStringLiteral("主推 ○"));
    imgInfoNet->setProperty("tag", 1);  // 0 connected, 1 disconnected
    imgSysMsg = statusLabel(this, "imgSysMsg", QStringLiteral("消息"));
    pnlTime = statusLabel(this, "pnlTime", QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss")));
    // The site label takes the stretchable left part; the four others sit at the right as
    // permanent widgets.
    statusBar()->addWidget(pnlChangeSite, 1);
    for (QLabel* l : {imgNet, imgInfoNet, imgSysMsg, pnlTime}) statusBar()->addPermanentWidget(l);
}

void TfrmMain::buildTray() {
    // The tray menu and its two actions are always built, even when no tray icon is shown later.
    pmTrayPopMenu = new QMenu(this);
    pmTrayPopMenu->setObjectName(QStringLiteral("pmTrayPopMenu"));
    mniShowWindow = pmTrayPopMenu->addAction(QStringLiteral("显示窗口"));
    mniShowWindow->setObjectName(QStringLiteral("mniShowWindow"));
    mniQuit = pmTrayPopMenu->addAction(QStringLiteral("退出程序"));
    mniQuit->setObjectName(QStringLiteral("mniQuit"));
    connect(mniShowWindow, &QAction::triggered, this, [this] { mniShowWindowClick(); });
    connect(mniQuit, &QAction::triggered, this, [this] { mniQuitClick(); });

    QIcon icon = QApplication::windowIcon();
    // Without an application icon, a standard style icon is used.
    if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    setWindowIcon(icon);
    // Without a tray on the desktop, minimising works as usual.
    if (!deps_.useTray || !QSystemTrayIcon::isSystemTrayAvailable()) return;
    // tiTray stays null when the early return is taken; every later use checks it.
    tiTray = new QSystemTrayIcon(icon, this);
    tiTray->setObjectName(QStringLiteral("tiTray"));
    tiTray->setContextMenu(pmTrayPopMenu);
    // The tooltip is cut to its first 63 characters.
    tiTray->setToolTip(ConfiguredCaption().left(63));
    connect(tiTray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Left click and double click show the window; the context menu covers the right click.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) mniShowWindowClick();
    });
    tiTray->show();
}

QString TfrmMain::ConfiguredCaption() const {
    // Without a config, TLoadIniFile_Impl::kDefaultCaption is used. Either way the caption goes
    // through translation.
    const QString caption = deps_.config ? deps_.config->Caption : QString::fromUtf8(TLoadIniFile_Impl::kDefaultCaption);
    return GetTransInfo(caption);
}

void TfrmMain::SetCaption(const QString& name) {
    logsys::guarded(kClass, "SetCaption", [&] {
        // ShowNameOnTaskNew picks the name mode (0 show, 1 hide, 2 masked); EncryptionName is
        // passed as the masking function.
        setWindowTitle(BuildCaption(ConfiguredCaption(), deps_.version, NameModeFromInt(ShowNameOnTaskNew),
                                    Session.CaptionAccount, name, [](const QString& t) { return EncryptionName(t); }));
    });
}

void TfrmMain::SetTaskTitle(const QString& name) {
    logsys::guarded(kClass, "SetTaskTitle", [&] {
        // The title of the minimised window (what task bars show for it).
        setWindowIconText(BuildTaskTitle(NameModeFromInt(ShowNameOnTaskNew), Session.CaptionAccount, name,
                                         [](const QString& t) { return EncryptionName(t); }));
    });
}

void TfrmMain::ShowReturnMsg(const QString& text, bool success) {
    // Green for success, red for failure; only failures are written to the log, at level 1.
    pnlReturnMsg->setStyleSheet(success ? QStringLiteral("color: #008000;") : QStringLiteral("color: #FF0000;"));
    pnlReturnMsg->setText(text);
    if (!success) logsys::logLine(text.toUtf8().constData(), 1);
}

void TfrmMain::ShowEntrustHint(const QString& text, bool success) {
    // The sessions and the order ticket stamp their lines already ("hh:mm:ss zzz ->").
    static const QRegularExpression stamped(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d \\d{3} ->"));
    const QString line = stamped.match(text).hasMatch()
                             ? text
                             : QTime::currentTime().toString(QStringLiteral("hh:mm:ss zzz")) + QStringLiteral(" ->") + text;
    pnlEntrustHint->setStyleSheet(success ? QStringLiteral("color: #008000;") : QStringLiteral("color: #FF0000;"));
    pnlEntrustHint->setText(line);
    // The order log is GBK like everything the order ticket writes into it.
    if (Session.OrderLog) Session.OrderLog->WriteLog(toGbk(line).constData(), success ? 5 : 6, 1, 0, 0);
}

void TfrmMain::AddEventLine(const QString& text, bool error) {
    // Error lines are drawn red; other lines keep the list's default colour.
    auto* item = new QListWidgetItem(text);
    if (error) item->setForeground(QColor(0xFF, 0, 0));
    // The newest line goes to row 0, so trimming from the bottom drops the oldest. The 2001st line
    // deletes one row. takeItem hands the item back, which is why it is deleted.
    lstMessages->insertItem(0, item);
    while (lstMessages->count() > kMaxEventLines) delete lstMessages->takeItem(lstMessages->count() - 1);
}

void TfrmMain::SetStayOnTop(bool on) {
    // The menu ticks are set first and on every call, so they match the state even when the window
    // flag is already right.
    CheckStayOnTopItems(on);
    if (StayOnTop() != on) {
        // Handed to the native window as it is: no hiding and re-creating it.
        const Qt::WindowFlags flags = on ? windowFlags() | Qt::WindowStaysOnTopHint
                                         : windowFlags() & ~Qt::WindowFlags(Qt::WindowStaysOnTopHint);
        overrideWindowFlags(flags);
        if (QWindow* window = windowHandle()) window->setFlags(flags);
    }
    // Called on every call, even when nothing changed.
    if (OnStayOnTopChanged) OnStayOnTopChanged(on);
}

bool TfrmMain::StayOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void TfrmMain::CheckStayOnTopItems(bool on) {
    // Finds every action named "mniStayOnTop" among the window's descendants. An action that is
    // not checkable, or already in the right state, is skipped.
    for (QAction* item : findChildren<QAction*>(QStringLiteral("mniStayOnTop"))) {
        if (!item->isCheckable() || item->isChecked() == on) continue;
        // Blocking signals keeps toggled handlers from running, and the earlier blocked state is
        // put back afterwards.
        const bool blocked = item->blockSignals(true);
        item->setChecked(on);
        item->blockSignals(blocked);
    }
}

// The timer interval comes from HousekeepingTick::kIntervalMs, set in InitMainForm.
void TfrmMain::EnableSysTimer(bool on) {
    if (on) {
        tmrSys->start();
    } else {
        tmrSys->stop();
    }
}

void TfrmMain::installMessageHandlers() {
    // Registered with a handler that does nothing.
    router_.On(WM_LOGIN_RESULT, [](std::intptr_t, std::intptr_t) {});
    router_.On(WM_AFTER_LOGIN, [this](std::intptr_t, std::intptr_t l) { if (OnAfterLogin) OnAfterLogin(l); });
    router_.On(WM_NEW_TRADE_DAY, [this](std::intptr_t, std::intptr_t) {
        // The timer stops before the modal message, so no housekeeping tick runs while it is open.
        // The session is then marked not ready, and a shutdown with restart is requested.
        tmrSys->stop();
        ShowModalQuestionMessage(tr2("操作提示"), tr2("当前为第二天交易日,请重新登录客户端"));
        Session.SessionReady = false;
        deps_.shutdown->RequestShutdown(ShutdownReason::NewTradeDay, true);
    });
    router_.On(WM_REFRESH_GRIDS, [this](std::intptr_t, std::intptr_t) { if (RefreshGrids) RefreshGrids(); });
    router_.On(WM_CHECK_ALARMS, [this](std::intptr_t, std::intptr_t) { if (CheckAlarms) CheckAlarms(); });
    router_.On(WM_FUND_PASS_CHECKED, [this](std::intptr_t, std::intptr_t) { if (FundPassChecked) FundPassChecked(); });
    router_.On(WM_SUITABILITY_HINT, [this](std::intptr_t w, std::intptr_t) { if (SuitabilityHint) SuitabilityHint(w); });
    router_.On(WM_SHOW_SYSMSG, [this](std::intptr_t, std::intptr_t) { if (ShowSysMsg) ShowSysMsg(); });
    router_.On(WM_CLOSE_FOR_UPDATE, [this](std::intptr_t, std::intptr_t) {
        // Clears the process-wide question flag before requesting a shutdown without restart.
        AskBeforeClosing = false;
        deps_.shutdown->RequestShutdown(ShutdownReason::Upgrade, false);
    });
    router_.On(WM_START_UPDATE, [this](std::intptr_t, std::intptr_t) { if (StartPendingUpdate) StartPendingUpdate(); });
    router_.On(WM_RELOGIN_FAILED, [this](std::intptr_t, std::intptr_t) {
        // Shown as a yes/no question; the answer is ignored.
        AskYesNo(tr2("提示"), tr2("客户端重连登陆持续10次报错，请检查密码！"));
    });
    router_.OnCopyData([this](const QString& text) {
        // The received text is split into a caption and a message, then shown in a box that is not
        // modal.
        const CopyDataText parts = SplitCopyDataText(text);
        ShowMessage(parts.caption, parts.message);
    });
}

void TfrmMain::registerShutdownSteps() {
    // Each step is keyed by its ShutdownStep value; the routine, not this order of registration,
    // decides when each one runs.
    ShutdownRoutine& s = *deps_.shutdown;
    s.AddStep(ShutdownStep::RemoveTrayIcon, QStringLiteral("RemoveTrayIcon"), [this] {
        if (tiTray) tiTray->hide();
    });
    s.AddStep(ShutdownStep::LogExit, QStringLiteral("LogExit"), [] { logsys::logLine("程序退出", 1); });
    s.AddStep(ShutdownStep::SavePreferences, QStringLiteral("SavePreferences"), [this] {
        if (SavePreferences) SavePreferences();
    });
    s.AddStep(ShutdownStep::StopTimers, QStringLiteral("StopTimers"), [this] { tmrSys->stop(); });
    s.AddStep(ShutdownStep::FlushLogs, QStringLiteral("FlushLogs"), [this] {
        if (Session.OrderLog) Session.OrderLog->Flush();
    });
    // The routine closes the window through this callback, which comes back into closeEvent while
    // Pending() is true.
    s.SetCloseWindow([this] { close(); });
}

bool TfrmMain::event(QEvent* e) {
    // A message handled by the router stops here; anything else goes to QMainWindow.
    if (router_.Dispatch(e, kClass)) return true;
    return QMainWindow::event(e);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* e) {
    // Filters events for the whole application: key and mouse presses and releases reset the idle
    // count. The event is never eaten, because the base filter is returned.
    switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            idle_.OnInput();
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, e);
}

void TfrmMain::showEvent(QShowEvent* e) {
    // The base handler runs first, then FormShow under the guard.
    QMainWindow::showEvent(e);
    logsys::guarded(kClass, "FormShow", [&] { FormShow(); });
}

void TfrmMain::FormShow() {
    // The language pack is applied once, at the first show, and only when deps_.translate is set.
    if (!translated_ && deps_.translate) {
        translated_ = true;
        i18n::TranslateForm(this, QStringLiteral("PravexClient"));
    }
    if (!shownOnce_) {
        // Once: after login the account's menus say which entries are not there yet.
        btnCombineEntrust->setToolTip(tr2("代理委托"));
        btnCommEntrust->setToolTip(tr2("通用委托"));
        btnMiniEntrust->setToolTip(tr2("迷你委托"));
        btnNormalEntrust->setToolTip(tr2("普通委托"));
        btnTPriceForm->setToolTip(tr2("期权链"));
        pnlChangeSite->setToolTip(tr2("双击切换站点"));
        imgSysMsg->setToolTip(tr2("个人消息"));
        imgInfoNet->setToolTip(tr2("主推网络通讯"));
        imgNet->setToolTip(tr2("交易网络通讯"));
    }
    // Caption and task-bar title are refreshed on every show, so a changed Session.ClientName
    // appears.
    SetCaption(Session.ClientName);
    SetTaskTitle(Session.ClientName);
    // Login starts only on the first show of a window whose session is not yet logged in.
    if (shownOnce_ || Session.LoggedIn) return;
    shownOnce_ = true;
    if (!RunLogin) return;  // no login window yet: the shell stays as it is
    // Log in after this show event has finished; the window stays see-through meanwhile.
    setWindowOpacity(0.0);
    QTimer::singleShot(0, this, [this] {
        logsys::guarded(kClass, "FormShow", [&] {
            // Runs after the show event has returned. Success posts WM_AFTER_LOGIN to this window;
            // a cancelled login requests a LoginCancelled shutdown, which closes the program.
            Session.LoggedIn = RunLogin();
            if (Session.LoggedIn) {
                PostMarkedMessage(this, WM_AFTER_LOGIN, 100);
            } else {
                deps_.shutdown->RequestShutdown(ShutdownReason::LoginCancelled, false);
            }
        });
    });
}

void TfrmMain::closeEvent(QCloseEvent* e) {
    // Three paths. If the shutdown already ran, the close is simply accepted. If one is pending,
    // started by RequestShutdown and closed through SetCloseWindow, it runs with that reason and
    // restart. Otherwise a user close goes through DecideClose.
    ShutdownRoutine& s = *deps_.shutdown;
    if (s.HasRun()) {
        e->accept();
        return;
    }
    if (s.Pending()) {
        e->accept();
        runShutdown(s.PendingReason(), s.PendingRestart());
        return;
    }
    const CloseAction action = logsys::guarded(kClass, "FormCloseQuery", [&] {
        return DecideClose(AskBeforeClosing.load(), Session.SessionReady, NoHintBeforeOut);
    });
    bool close = true;
    // The question path closes only on Yes. The suggestions path closes only when ExecMail returns
    // true. Any other action closes at once.
    if (action == CloseAction::AskQuestion) {
        close = AskYesNo(ConfiguredCaption(), tr2("程序还在运行,您确认要退出吗?"));
    } else if (action == CloseAction::ShowSuggestions) {
        // An empty home directory gives an empty suggestions directory. The "do not ask again"
        // choice updates the member and writes 1 or 0 to "other"/"bNoHintBeforOut".
        TfrmMail mail(deps_.homeDir.isEmpty() ? QString() : deps_.homeDir + QStringLiteral("/Suggestions"),
                      [this](bool on) {
                          NoHintBeforeOut = on;
                          if (deps_.config)
                              deps_.config->WriteClientInteger(QStringLiteral("other"), QStringLiteral("bNoHintBeforOut"),
                                                               on ? 1 : 0);
                      },
                      this);
        mail.setWindowTitle(tr2("意见和建议"));
        close = ExecMail(mail);
    }
    if (!close) {
        // Ignoring the event keeps the window open, and no shutdown step runs.
        e->ignore();
        return;
    }
    e->accept();
    // A user close before login counts as LoginCancelled, after login as WindowClose; neither
    // restarts.
    runShutdown(Session.LoggedIn ? ShutdownReason::WindowClose : ShutdownReason::LoginCancelled, false);
}

void TfrmMain::runShutdown(ShutdownReason reason, bool restart) { deps_.shutdown->Run(reason, restart); }

void TfrmMain::EndProgram(ShutdownReason reason) {
    // Clears the process-wide flag so the coming close asks nothing, then requests a shutdown
    // without restart.
    AskBeforeClosing = false;
    deps_.shutdown->RequestShutdown(reason, false);
}

void TfrmMain::mniShowWindowClick() {
    // Nothing happens while the lock screen is up. When the mini order window comes back, the main
    // window stays hidden.
    if (IsLocked && IsLocked()) return;
    if (RestoreMiniWindow && RestoreMiniWindow()) return;
    showNormal();
    raise();
    activateWindow();
}

void TfrmMain::mniQuitClick() {
    // Asks first; No leaves everything running.
    if (!AskYesNo(ConfiguredCaption(), tr2("程序还在运行,您确认要退出吗?"))) return;
    deps_.shutdown->RequestShutdown(ShutdownReason::TrayQuit, false);
}

void TfrmMain::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(e);
    // Only a change into maximised or minimised state counts; for example, a window that was
    // already maximised and is maximised again triggers nothing.
    const bool wasMax = change->oldState() & Qt::WindowMaximized;
    const bool wasMin = change->oldState() & Qt::WindowMinimized;
    if (isMaximized() && !wasMax) logsys::guarded(kClass, "WMSysCommand", [&] { WMSysCommandMaximized(); });
    if (isMinimized() && !wasMin) logsys::guarded(kClass, "WMSysCommand", [&] { WMSysCommandMinimized(); });
}

void TfrmMain::WMSysCommandMaximized() {
    // Set even before login, when nothing is written to disk.
    Session.MaximizedAtExit = true;
    if (Session.UserDir.isEmpty()) return;  // nothing to store before login
    IniFile myTrade(Session.UserDir + QStringLiteral("/MyTrade.ini"));
    // normalGeometry() is the restored frame, stored together with the quote area's current
    // height; a failed write is only logged.
    if (!StoreMaximizedGeometry(myTrade, normalGeometry(), pnlPrice->height()))
        logsys::logLine(("cannot write " + myTrade.path()).toUtf8().constData(), 1);
}

void TfrmMain::WMSysCommandMinimized() {
    // Only when a tray icon can bring the window back.
    if (MiniToTray && tiTray && tiTray->isVisible()) QTimer::singleShot(0, this, [this] { hide(); });
}

}  // namespace pravex::app
