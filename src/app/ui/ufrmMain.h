#pragma once
// TfrmMain, the main window: menus, tool bar, status bar, the regions later
// parts fill (quote area, order panel, trade pages, answer line, order hint
// line), the tray icon, the housekeeping timer, the private messages and the
// way out through the shutdown routine.
#include <QMainWindow>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/HousekeepingTick.h"
#include "app/IdleLock.h"
#include "app/PrivateMessages.h"
#include "app/SessionState.h"
#include "app/ShutdownRoutine.h"

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolBar;
class QGroupBox;

namespace pravex {
class TLoadIniFile_Impl;
}

namespace pravex::app {

class TnexImpl;
class TfrmMail;
class LinkIndicators;
class ITextUnscrambler;

struct MainFormDeps {
    TLoadIniFile_Impl* config = nullptr;  // may be null (tests)
    TnexImpl* nex = nullptr;              // may be null (tests)
    ShutdownRoutine* shutdown = nullptr;  // required
    QString homeDir;
    QString version = QStringLiteral("1.0.0.0");  // four-part file version
    const ITextUnscrambler* unscrambler = nullptr;  // the toolkit's descrambler
    bool useTray = true;
    bool translate = true;  // apply the language pack at first show
};

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(MainFormDeps deps, QWidget* parent = nullptr);
    ~TfrmMain() override;
    const QString& ProgramVersion() const { return deps_.version; }

    // Process-wide ask-before-closing flag; cleared when the program closes
    // itself for an upgrade.
    static std::atomic<bool> AskBeforeClosing;

    SessionState Session;
    char EntrustWay = '7';         // order channel code
    bool NoHintBeforeOut = false;  // "other"/"bNoHintBeforOut"
    bool MiniToTray = false;       // trading preference
    int ShowNameOnTaskNew = 0;     // trading preference: 0 show, 1 hide, 2 masked

    // ---- controls ----
    QMenu* mniSystem = nullptr;
    QMenu* mniTrade = nullptr;
    QMenu* mniQuote = nullptr;
    QMenu* mniQuery = nullptr;
    QMenu* mniSetup = nullptr;
    QMenu* mniHelp = nullptr;
    QMenu* mniLanguages = nullptr;
    QAction* mniLock = nullptr;
    QAction* mniEntrustConfig = nullptr;  // "交易参数设置", enabled after login
    QAction* mniExit = nullptr;
    QAction* mniTPrice = nullptr;
    QAction* mniStayOnTop = nullptr;  // "总在最前"
    QAction* mniAbout = nullptr;
    QToolBar* tbMain = nullptr;
    QAction* btnNormalEntrust = nullptr;
    QAction* btnCommEntrust = nullptr;
    QAction* btnCombineEntrust = nullptr;
    QAction* btnMiniEntrust = nullptr;
    QAction* btnTPriceForm = nullptr;
    QSplitter* splMain = nullptr;
    QWidget* pnlPrice = nullptr;  // quote area
    QTabWidget* pcPrice = nullptr;
    QGroupBox* pnlEntrustInput = nullptr;  // order panel
    QWidget* pnlHold = nullptr;            // trade pages
    QTabWidget* pcTrade = nullptr;
    QCheckBox* chkShowHold = nullptr;
    QListWidget* lstMessages = nullptr;  // the message page: order and trade events, newest first
    QCheckBox* chkQryHoldByAction = nullptr;  // "区分投机套保"
    QLabel* pnlReturnMsg = nullptr;    // answer line
    QLabel* pnlEntrustHint = nullptr;  // order hint line
    QLabel* pnlChangeSite = nullptr;
    QLabel* imgNet = nullptr;
    QLabel* imgInfoNet = nullptr;
    QMenu* pmConnect = nullptr;  // right click on a link indicator
    QLabel* imgSysMsg = nullptr;
    QLabel* pnlTime = nullptr;
    QTimer* tmrSys = nullptr;
    QSystemTrayIcon* tiTray = nullptr;
    QMenu* pmTrayPopMenu = nullptr;
    QAction* mniShowWindow = nullptr;
    QAction* mniQuit = nullptr;

    // ---- hooks the later parts set ----
    std::function<bool()> RunLogin;  // modal login window; true = OK
    std::function<void(std::intptr_t lParam)> OnAfterLogin;
    std::function<void()> KeepAlive;
    std::function<void()> OpenLock;  // the lock screen ("锁定" and the idle lock)
    std::function<void()> OpenEntrustConfig;  // the trading preferences window
    std::function<void()> OpenUpgrade;        // Help "在线升级"
    std::function<bool()> IsLocked;
    std::function<void()> RefreshGrids;
    std::function<void()> CheckAlarms;
    std::function<void()> FundPassChecked;
    std::function<void(std::intptr_t)> SuitabilityHint;
    std::function<void()> ShowSysMsg;
    std::function<void()> CheckPendingUpdate;  // the housekeeping tick
    std::function<void()> StartPendingUpdate;  // WM_START_UPDATE
    std::function<void()> PendingWindowChecks;
    std::function<void()> SavePreferences;  // window state of the account, at close
    // The tray's left click and "显示窗口": true when the mini order window
    // was open and came back (the main window then stays hidden).
    std::function<bool()> RestoreMiniWindow;

    // ---- dialogs, replaceable in tests ----
    std::function<bool(const QString& title, const QString& text)> AskYesNo;
    std::function<void(const QString& title, const QString& text)> ShowMessage;  // not modal
    std::function<void(const QString& title, const QString& text)> ShowModalQuestionMessage;
    std::function<bool(TfrmMail& mail)> ExecMail;  // true when it ends the program

    // Caption and task-bar title for the customer name.
    void SetCaption(const QString& name);
    void SetTaskTitle(const QString& name);
    // The translated configured caption.
    QString ConfiguredCaption() const;

    // Answer line: green success, red failure (failures also go to the log).
    void ShowReturnMsg(const QString& text, bool success);
    // Order hint line with its time stamp (kept when the text already starts
    // with one), mirrored to the order log.
    void ShowEntrustHint(const QString& text, bool success);
    // An order or trade event line on the message page (red for an error);
    // the page keeps the newest kMaxEventLines.
    void AddEventLine(const QString& text, bool error);
    static constexpr int kMaxEventLines = 2000;

    // "总在最前": the window stays above the others; every "总在最前" item
    // of its menus shows the state and OnStayOnTopChanged is told.
    void SetStayOnTop(bool on);
    bool StayOnTop() const;
    // Ticks the "总在最前" items only, without running their command (the
    // mini order window holds the state while the main window hides).
    void CheckStayOnTopItems(bool on);
    std::function<void(bool on)> OnStayOnTopChanged;

    // Starts or stops the 200 ms housekeeping timer (the login sequence starts it).
    void EnableSysTimer(bool on);
    IdleLock& Idle() { return idle_; }
    HousekeepingTick& Housekeeping() { return *housekeeping_; }
    // The link indicators, pmConnect and the site change.
    LinkIndicators& Links() { return *links_; }
    PrivateMessageRouter& Messages() { return router_; }

    // Ends the program without the close question (the lock's exit).
    void EndProgram(ShutdownReason reason);

    // The tray's "显示窗口" and "退出程序".
    void mniShowWindowClick();
    void mniQuitClick();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void InitMainForm();
    void buildMenus();
    void buildToolBar();
    void buildRegions();
    void buildStatusBar();
    void buildTray();
    void installMessageHandlers();
    void registerShutdownSteps();
    void FormShow();
    void WMSysCommandMaximized();
    void WMSysCommandMinimized();
    void runShutdown(ShutdownReason reason, bool restart);
    QString tr2(const char* text) const;  // translated text

    MainFormDeps deps_;
    IdleLock idle_;
    std::unique_ptr<HousekeepingTick> housekeeping_;
    PrivateMessageRouter router_;
    LinkIndicators* links_ = nullptr;  // child object
    bool shownOnce_ = false;
    bool translated_ = false;
};

}  // namespace pravex::app
