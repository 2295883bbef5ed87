#include "app/ui/MiniEntrustWiring.h"

#include <QAction>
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

MiniEntrustWiring::~MiniEntrustWiring() {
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
    if (window_ || !ctx_.main.isVisible()) return;
    if (QWidget* chain = ctx_.floatingChain ? ctx_.floatingChain() : nullptr) {
        chain->hide();
        hiddenChain_ = chain;
    }
    auto* window = new orders::ui::TfrmMiniEntrust(ctx_.orders.Ticket(), &ctx_.main);
    window_ = window;
    ctx_.orders.SetLinesOverride(this);
    ctx_.orders.SetPromptParent(window);
    ctx_.orders.Ticket().setMiniWindow(true);

    // The hidden main window's hot keys stay off until it is back.
    savedHotKeys_.clear();
    for (QAction* item : MenuBarItems(ctx_.main.menuBar())) {
        if (item->shortcuts().isEmpty()) continue;
        savedHotKeys_.emplace_back(item, item->shortcuts());
        item->setShortcuts({});
    }
    const bool stayOnTop = ctx_.main.windowFlags() & Qt::WindowStaysOnTopHint;
    ctx_.main.hide();
    ctx_.main.setWindowFlag(Qt::WindowStaysOnTopHint, false);

    window->SetStayOnTop(stayOnTop);
    window->OnStayOnTop = [this](bool on) { ctx_.main.CheckStayOnTopItems(on); };
    // Only when a tray icon can bring the window back.
    window->HideOnMinimise = [this] {
        return ctx_.main.MiniToTray && ctx_.main.tiTray && ctx_.main.tiTray->isVisible();
    };
    QObject::connect(window, &orders::ui::TfrmMiniEntrust::closed, window, [this] {
        logsys::guarded(kClass, "mniMiniEntrustClick", [&] { FormClose(); });
    });
    window->setWindowOpacity(ctx_.main.windowOpacity());
    window->adjustSize();
    placeWindow();
    window->show();
    window->activateWindow();
}

void MiniEntrustWiring::placeWindow() {
    QList<QRect> screens;
    for (const QScreen* s : QGuiApplication::screens()) screens << s->geometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect area = primary ? primary->availableGeometry() : QRect(0, 0, 800, 600);
    const MiniPosition stored = ReadMiniPosition(IniFile(myTradePath()));
    window_->move(PlaceMiniWindow(stored, window_->frameGeometry().size(), screens, area));
}

void MiniEntrustWiring::FormClose() {
    orders::ui::TfrmMiniEntrust* window = window_.data();
    if (!window) return;
    IniFile myTrade(myTradePath());
    if (!StoreMiniPosition(myTrade, MiniPosition{window->pos().y(), window->pos().x()}))
        logsys::logLine(("cannot write " + myTrade.path()).toUtf8().constData(), 1);
    const bool stayOnTop = window->windowFlags() & Qt::WindowStaysOnTopHint;
    ctx_.orders.Ticket().setMiniWindow(false);
    ctx_.orders.SetLinesOverride(nullptr);
    ctx_.orders.SetPromptParent(nullptr);
    window_ = nullptr;
    window->deleteLater();

    for (auto& [item, keys] : savedHotKeys_)
        if (item) item->setShortcuts(keys);
    savedHotKeys_.clear();
    if (ctx_.reloadMenuHotKeys) ctx_.reloadMenuHotKeys();
    ctx_.main.setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
    if (orders::ui::TEntrustInputPanel* panel = ctx_.orders.Panel()) panel->SetEntrustOrder();
    ctx_.main.show();
    ctx_.main.raise();
    ctx_.main.activateWindow();
    if (hiddenChain_) hiddenChain_->show();
    hiddenChain_ = nullptr;
    if (ctx_.refreshTradePages) ctx_.refreshTradePages();
}

bool MiniEntrustWiring::RestoreFromTray() {
    if (!window_) return false;
    window_->Restore();
    return true;
}

void MiniEntrustWiring::ShowInsertAnswer(const QString& text, bool ok) {
    if (!window_) return;
    window_->ShowHint(orders::MiniHintFromInsertAnswer(text, ok, GetTransInfo(QStringLiteral("委托指令发送失败"))));
}

void MiniEntrustWiring::ShowReturnMsg(int kind, const QString& text) {
    if (window_) window_->ShowHint(orders::MiniHintFromReturnMsg(kind, text));
}

void MiniEntrustWiring::ShowEntrustHint(int kind, const QString& text) {
    if (window_) window_->ShowHint(orders::MiniHintFromEntrustHint(kind, text));
}

}  // namespace pravex::app
