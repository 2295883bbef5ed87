#pragma once
// "迷你委托" in the main window: the main window steps aside for the mini
// order window (TfrmMiniEntrust) and comes back when it closes. The mini
// window is a second view of the order panel's ticket, so the order under
// composition carries over both ways; while it is open the ticket answers on
// its hint line, the counter's answers to order inserts show there too, the
// ticket's questions open over it, the menu hot keys of the hidden main
// window are off and a floating option chain is hidden. Its place is kept
// in MyTrade.ini. With proxy order entry on, the same command opens the proxy
// mini window "代理委托" instead: the proxy plug-in builds its content in it
// (command 12, 13 when it closes) and the main window's answer and order hint
// lines move into it while it is open. GUI thread; made after login with the
// order panel and destroyed before it.
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <utility>

#include "orders/OrderPorts.h"
#include "orders/ui/MiniEntrustWindow.h"

class QAction;
class QDialog;
class QWidget;

namespace pravex::app {

class TfrmMain;
class OrderPanel;

class MiniEntrustWiring final : private orders::IOrderLines {
public:
    struct Context {
        TfrmMain& main;
        OrderPanel& orders;
        QString userDir;
        std::function<void()> refreshTradePages;  // the trade queries again ("刷新" without its rate check)
        std::function<void()> reloadMenuHotKeys;  // the account's menuhotkeycfg.xml
        std::function<QWidget*()> floatingChain;   // the option chain when it floats and shows, else null
        // Proxy order entry: whether it is on, and a command to its plug-in
        // with the command's data (the address of the window reference).
        std::function<bool()> proxyEntryOn;
        std::function<void(int command, void* data)> proxyCommand;
    };
    explicit MiniEntrustWiring(Context context);
    ~MiniEntrustWiring() override;
    MiniEntrustWiring(const MiniEntrustWiring&) = delete;
    MiniEntrustWiring& operator=(const MiniEntrustWiring&) = delete;

    // The menu item and the tool button: only while the main window shows.
    void mniMiniEntrustClick();
    // The open mini window, null when none.
    orders::ui::TfrmMiniEntrust* Window() const { return window_.data(); }
    // The open proxy mini window, null when none.
    QDialog* ProxyWindow() const { return proxyWindow_.data(); }
    // The session's line for the mini window after an order insert answer.
    void ShowInsertAnswer(const QString& text, bool ok);
    // The tray's left click: true when a mini window exists and was brought back.
    bool RestoreFromTray();

private:
    // IOrderLines of the ticket while the window is open.
    void ShowReturnMsg(int kind, const QString& text) override;
    void ShowEntrustHint(int kind, const QString& text) override;
    void placeWindow(QWidget* window);
    void FormClose();
    void openProxyMini();
    void closeProxyMini();
    void returnLines();
    void saveHotKeys();
    void restoreHotKeys();
    QString myTradePath() const;

    Context ctx_;
    QPointer<orders::ui::TfrmMiniEntrust> window_;
    QPointer<QDialog> proxyWindow_;
    QWidget* proxyPanel_ = nullptr;  // the proxy plug-in's parent; its address goes with command 12
    QPointer<QWidget> hiddenChain_;
    QList<std::pair<QPointer<QAction>, QList<QKeySequence>>> savedHotKeys_;
};

}  // namespace pravex::app
