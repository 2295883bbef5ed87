/*
 * Swaps the main window for the mini order window, or for the proxy mini dialog while proxy entry
 * is on, and swaps it back when that window closes. Opening hides the main window and any floating
 * option chain and takes away the menu hot keys. For the mini window it also points the order
 * panel's lines and prompts at it and marks the ticket as mini. Closing undoes those steps, stores
 * the window's position in MyTrade.ini and shows the main window again. Opening returns early
 * while either window exists, so at most one of window_ and proxyWindow_ is set.
 */
#include "app/ui/MiniEntrustWiring.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <QDir>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSystemTrayIcon>

#include "app/MiniWindowPlacement.h"
#include "app/ui/AccountMenus.h"
#include "app/ui/OrderPanel.h"
#include "app/ui/ufrmMain.h"
#include "base/IniFile.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "orders/ui/MiniEntrustWindow.h"

namespace pravex::app {

namespace {
constexpr const char* kClass = "TfrmMain";
}  // namespace

MiniEntrustWiring::MiniEntrustWiring(Context context) : ctx_(std::move(context)) {}

// The answer and hint lines are returned before the dialog is deleted, because they sit inside it
// and would otherwise be deleted along with it. The ticket's ties are undone before the mini
// window goes.
MiniEntrustWiring::~MiniEntrustWiring() {
    if (proxyWindow_) {
        returnLines();
        delete proxyWindow_.data();
    }
    // The window's panel works on the ticket, which goes right after this.
    if (window_) {
        ctx_.orders.Ticket().setMiniWindow(false);
        ctx_.orders.SetLinesOverride(nullptr);
        ctx_.orders.SetPromptParent(nullptr);
        delete window_.data();
    }
}

QString MiniEntrustWiring::myTradePath() const { return QDir(ctx_.userDir).filePath(QStringLiteral("MyTrade.ini")); }

void MiniEntrustWiring::mniMiniEntrustClick() {
    // Does nothing while a mini window is already open or the main window is hidden.
    if (window_ || proxyWindow_ || !ctx_.main.isVisible()) return;
    // floatingChain may be unset or may return null; only a chain that was hidden here is shown
    // again on close.
    if (QWidget* chain = ctx_.floatingChain ? ctx_.floatingChain() : nullptr) {
        chain->hide();
        hiddenChain_ = chain;
    }
    if (ctx_.proxyEntryOn && ctx_.proxyEntryOn()) {
        openProxyMini();
        return;
    }
    auto* window = new orders::ui::TfrmMiniEntrust(ctx_.orders.Ticket(), &ctx_.main);
    window_ = window;
    // The ticket's lines and prompt parent move to the mini window before the ticket is marked as
    // mini.
    ctx_.orders.SetLinesOverride(this);
    ctx_.orders.SetPromptParent(window);
    ctx_.orders.Ticket().setMiniWindow(true);

    // Saved while the main window still shows; restoreHotKeys undoes this on close.
    saveHotKeys();
    // The stay-on-top flag moves from the main window to the mini window. On close it is read back
    // from the mini window, so a change made there carries over to the main window.
    const bool stayOnTop = ctx_.main.windowFlags() & Qt::WindowStaysOnTopHint;
    ctx_.main.hide();
    ctx_.main.setWindowFlag(Qt::WindowStaysOnTopHint, false);

    window->SetStayOnTop(stayOnTop);
    window->OnStayOnTop = [this](bool on) { ctx_.main.CheckStayOnTopItems(on); };
    // Only when a tray icon can bring the window back.
    window->HideOnMinimise = [this] {
        return ctx_.main.MiniToTray && ctx_.main.tiTray && ctx_.main.tiTray->isVisible();
    };
    // The mini window is the connection context, so the connection ends when that window is
    // deleted.
    QObject::connect(window, &orders::ui::TfrmMiniEntrust::closed, window, [this] {
        logsys::guarded(kClass, "mniMiniEntrustClick", [&] { FormClose(); });
    });
    window->setWindowOpacity(ctx_.main.windowOpacity());
    // Sized first, so placeWindow measures the window's final frame.
    window->adjustSize();
    placeWindow(window);
    window->show();
    window->activateWindow();
}

// The hidden main window's hot keys stay off until it is back.
void MiniEntrustWiring::saveHotKeys() {
    // Only items that have shortcuts are kept, and they are kept as QPointer so that an item
    // deleted meanwhile is skipped on restore.
    savedHotKeys_.clear();
    for (QAction* item : MenuBarItems(ctx_.main.menuBar())) {
        if (item->shortcuts().isEmpty()) continue;
        savedHotKeys_.emplace_back(item, item->shortcuts());
        item->setShortcuts({});
    }
}

void MiniEntrustWiring::restoreHotKeys() {
    for (auto& [item, keys] : savedHotKeys_)
        if (item) item->setShortcuts(keys);
    savedHotKeys_.clear();
    // After the saved keys are put back, the account's hot key file is reloaded when a reload
    // callback is set.
    if (ctx_.reloadMenuHotKeys) ctx_.reloadMenuHotKeys();
}

void MiniEntrustWiring::openProxyMini() {
    // The dialog's parent is the main window, so the dialog would also go if the main window were
    // deleted.
    auto* window = new QDialog(&ctx_.main);
    proxyWindow_ = window;
    window->setObjectName(QStringLiteral("frmCombineMini"));
    window->setWindowTitle(GetTransInfo(QStringLiteral("代理委托")));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(2, 2, 2, 2);
    proxyPanel_ = new QWidget(window);
    proxyPanel_->setObjectName(QStringLiteral("pnlCombineMini"));
    proxyPanel_->setMinimumSize(360, 240);
    layout->addWidget(proxyPanel_, 1);
    auto* hint = new QWidget(window);
    hint->setObjectName(QStringLiteral("pnlHint"));
    auto* hintLayout = new QVBoxLayout(hint);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    hintLayout->setSpacing(2);
    layout->addWidget(hint);

    saveHotKeys();
    ctx_.main.hide();
    // The order hint line is cleared before it moves into the dialog.
    ctx_.main.pnlEntrustHint->clear();
    // Command 12 receives the address of proxyPanel_ itself, not the panel.
    if (ctx_.proxyCommand) ctx_.proxyCommand(12, &proxyPanel_);
    // The answer line and the order hint line below it, until the window closes.
    hintLayout->addWidget(ctx_.main.pnlReturnMsg);
    hintLayout->addWidget(ctx_.main.pnlEntrustHint);
    window->setWindowOpacity(ctx_.main.windowOpacity());
    QObject::connect(window, &QDialog::finished, window, [this] {
        logsys::guarded(kClass, "mniMiniEntrustClick", [&] { closeProxyMini(); });
    });
    window->adjustSize();
    placeWindow(window);
    window->show();
    window->activateWindow();
}

// Command 13 goes out while the panel still exists. The lines are then returned before the dialog
// is scheduled for deletion.
void MiniEntrustWiring::closeProxyMini() {
    QDialog* window = proxyWindow_.data();
    if (!window) return;
    if (ctx_.proxyCommand) ctx_.proxyCommand(13, &proxyPanel_);
    returnLines();
    IniFile myTrade(myTradePath());
    // MiniPosition takes top then left. A failed write is logged and closing continues.
    if (!StoreMiniPosition(myTrade, MiniPosition{window->pos().y(), window->pos().x()}))
        logsys::logLine(("cannot write " + myTrade.path()).toUtf8().constData(), 1);
    proxyWindow_ = nullptr;
    proxyPanel_ = nullptr;
    // deleteLater, because this runs from the dialog's own finished signal.
    window->deleteLater();
    if (ctx_.refreshTradePages) ctx_.refreshTradePages();
    restoreHotKeys();
    ctx_.main.show();
    ctx_.main.raise();
    ctx_.main.activateWindow();
    if (hiddenChain_) hiddenChain_->show();
    hiddenChain_ = nullptr;
}

// The answer line and the order hint line back at the foot of the main window.
void MiniEntrustWiring::returnLines() {
    // The two lines are appended at the end of the central layout. Nothing happens if the central
    // widget has no QVBoxLayout.
    QWidget* central = ctx_.main.centralWidget();
    auto* layout = qobject_cast<QVBoxLayout*>(central ? central->layout() : nullptr);
    if (!layout) return;
    layout->addWidget(ctx_.main.pnlReturnMsg);
    layout->addWidget(ctx_.main.pnlEntrustHint);
}

void MiniEntrustWiring::placeWindow(QWidget* window) {
    QList<QRect> screens;
    for (const QScreen* s : QGuiApplication::screens()) screens << s->geometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen, an 800×600 area at the origin is used.
    const QRect area = primary ? primary->availableGeometry() : QRect(0, 0, 800, 600);
    const MiniPosition stored = ReadMiniPosition(IniFile(myTradePath()));
    // PlaceMiniWindow picks the place from the stored position, the window's frame size, all
    // screen rectangles and the primary screen's free area.
    window->move(PlaceMiniWindow(stored, window->frameGeometry().size(), screens, area));
}

void MiniEntrustWiring::FormClose() {
    orders::ui::TfrmMiniEntrust* window = window_.data();
    if (!window) return;
    IniFile myTrade(myTradePath());
    if (!StoreMiniPosition(myTrade, MiniPosition{window->pos().y(), window->pos().x()}))
        logsys::logLine(("cannot write " + myTrade.path()).toUtf8().constData(), 1);
    // Read before the window is deleted; the main window takes this flag back below.
    const bool stayOnTop = window->windowFlags() & Qt::WindowStaysOnTopHint;
    ctx_.orders.Ticket().setMiniWindow(false);
    ctx_.orders.SetLinesOverride(nullptr);
    ctx_.orders.SetPromptParent(nullptr);
    // window_ is cleared before deleteLater so that ShowReturnMsg and the other hint methods stop
    // at once.
    window_ = nullptr;
    window->deleteLater();

    restoreHotKeys();
    ctx_.main.setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
    // The order panel then gets SetEntrustOrder once the ticket is no longer mini.
    if (orders::ui::TEntrustInputPanel* panel = ctx_.orders.Panel()) panel->SetEntrustOrder();
    ctx_.main.show();
    ctx_.main.raise();
    ctx_.main.activateWindow();
    if (hiddenChain_) hiddenChain_->show();
    hiddenChain_ = nullptr;
    if (ctx_.refreshTradePages) ctx_.refreshTradePages();
}

// The proxy dialog is restored with showNormal and the mini window with its own Restore. With
// neither window open, false is returned so the caller can act itself.
bool MiniEntrustWiring::RestoreFromTray() {
    if (!window_ && proxyWindow_) {
        proxyWindow_->showNormal();
        proxyWindow_->raise();
        proxyWindow_->activateWindow();
        return true;
    }
    if (!window_) return false;
    window_->Restore();
    return true;
}

void MiniEntrustWiring::ShowInsertAnswer(const QString& text, bool ok) {
    if (!window_) return;
    // Ignored while no mini window is open. The translated failure text is passed as the default
    // failure line.
    window_->ShowHint(orders::MiniHintFromInsertAnswer(text, ok, GetTransInfo(QStringLiteral("委托指令发送失败"))));
}

void MiniEntrustWiring::ShowReturnMsg(int kind, const QString& text) {
    // While no mini window is open the line is dropped here.
    if (window_) window_->ShowHint(orders::MiniHintFromReturnMsg(kind, text));
}

void MiniEntrustWiring::ShowEntrustHint(int kind, const QString& text) {
    if (window_) window_->ShowHint(orders::MiniHintFromEntrustHint(kind, text));
}

}  // namespace pravex::app
