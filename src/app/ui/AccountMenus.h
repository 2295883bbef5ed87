#pragma once
// The main window's menus and tool bar once an account is logged in: the
// entries of the windows this program has are enabled and wired, those of
// windows still to come stay disabled and say so in their tool tip;
// "F5刷新" re-queries the trading data (a second click within 100 ms is
// refused); "行情盘口" follows the quote area's box; the menu hot keys of the
// account's "menuhotkeycfg.xml" are applied to the menu items. GUI thread.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QMenuBar;

namespace pravex::app {

class TfrmMain;

// Every item of the menu bar's drop-down menus and their submenus.
QList<QAction*> MenuBarItems(QMenuBar* bar);

class AccountMenus final : public QObject {
public:
    struct Hooks {
        std::function<void()> refresh;            // the re-query of "F5刷新"
        std::function<void()> normalEntrust;      // "普通委托": the order panel to the front
        std::function<qint64()> monotonicMs;      // clock of the repeat guard
        std::function<void()> miniEntrust;        // "迷你委托": the mini order window
        // "通用委托": opens generic order entry; true when it is on afterwards
        // (the entries' check follows). Empty: the entries stay disabled.
        std::function<bool()> commEntrust;
        // "代理委托": opens proxy order entry; true when it is on afterwards.
        // Empty: the entries stay disabled.
        std::function<bool()> combineEntrust;
        // The account trades for proxy clients (right "1"): without it
        // "代理委托" stays disabled.
        bool agent = false;
        // Right "5": without it "通用委托" is hidden and does nothing.
        bool generic = false;
    };
    static constexpr qint64 kRefreshGuardMs = 100;
    // The tool tip of the entries of windows still to come.
    static constexpr const char* kNotYet = "此功能尚未开放";

    AccountMenus(TfrmMain& main, QString userDir, Hooks hooks);

    // The clock of the repeat guard (tests).
    void SetClock(std::function<qint64()> monotonicMs) { hooks_.monotonicMs = std::move(monotonicMs); }
    // "F5刷新"; false when refused as too quick after the last one.
    bool mniNRefreshClick();
    // Ties "行情盘口" to the quote area's box, both ways.
    void LinkLevelPrice(QCheckBox* box);
    // Reads "menuhotkeycfg.xml" of the account folder and sets the shortcut
    // of every menu item from it; nothing when the file is missing.
    bool LoadMenuHotKeys();

    QAction* mniNRefresh = nullptr;

    // An order-entry plug-in was unloaded (opening the other one unloads
    // both first, whatever comes of it): its entries are unchecked.
    void OrderEntryClosed(bool combine);

private:
    bool commOn_ = false;     // generic order entry is on
    bool combineOn_ = false;  // proxy order entry is on
    // Checks the entries of "通用委托" and "代理委托" as the two flags say.
    void showOrderEntryChecks();
    void markEntries();

    TfrmMain& main_;
    QString userDir_;
    Hooks hooks_;
    qint64 lastRefreshMs_ = -1;
};

}  // namespace pravex::app
