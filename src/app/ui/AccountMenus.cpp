/*
 * Wires the logged-in main window's menus and tool bar. The constructor adds the F5 refresh action
 * at the top of the query menu, then enables the entries that have hooks; each click runs through
 * a guarded call logged under the main window's class name. Two flags track which order-entry
 * plug-in is on, and they are mirrored into the checks of its menu item and tool button. The
 * refresh guard keeps the time of the last accepted refresh. Hot keys from the account's file are
 * matched against the flat list of menu items.
 */
#include "app/ui/AccountMenus.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/ui/ufrmMain.h"
#include "data/toolkit/MenuHotKeys.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::app {

namespace {
constexpr const char* kClass = "TfrmMain";

// Menu items and tool buttons of windows this program does not have yet.
constexpr const char* kNotBuilt[] = {"mniGridStyle"};

}  // namespace

QList<QAction*> MenuBarItems(QMenuBar* bar) {
    QList<QAction*> items;
    // Recursive: submenus are descended into and not listed themselves, while separators are
    // listed as leaves, so the list follows the menus' visible order.
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->menu()) walk(a->menu());
            else items << a;
        }
    };
    for (QAction* top : bar->actions())
        if (top->menu()) walk(top->menu());
    return items;
}

AccountMenus::AccountMenus(TfrmMain& main, QString userDir, Hooks hooks)
    : QObject(&main), main_(main), userDir_(std::move(userDir)), hooks_(std::move(hooks)) {
    // Without an injected clock, a shared elapsed timer is started here; the lambda keeps it alive
    // through its shared pointer.
    if (!hooks_.monotonicMs) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        hooks_.monotonicMs = [timer] { return timer->elapsed(); };
    }
    mniNRefresh = new QAction(GetTransInfo(QStringLiteral("F5刷新")), &main_);
    mniNRefresh->setObjectName(QStringLiteral("mniNRefresh"));
    mniNRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    mniNRefresh->setShortcutContext(Qt::WindowShortcut);
    // The new action goes before the former first entry; the separator then goes before index 1,
    // which is that former first entry, so it sits right after the refresh item.
    main_.mniQuery->insertAction(main_.mniQuery->actions().value(0), mniNRefresh);
    main_.mniQuery->insertSeparator(main_.mniQuery->actions().value(1));
    connect(mniNRefresh, &QAction::triggered, this,
            [this] { logsys::guarded(kClass, "mniNRefreshClick", [&] { mniNRefreshClick(); }); });
    markEntries();
}

void AccountMenus::markEntries() {
    // Tool tips are switched on so disabled entries can show the not-yet text.
    for (QMenu* menu : main_.menuBar()->findChildren<QMenu*>()) menu->setToolTipsVisible(true);
    const QString notYet = GetTransInfo(QString::fromUtf8(kNotYet));
    for (const char* name : kNotBuilt) {
        if (auto* a = main_.findChild<QAction*>(QLatin1String(name))) {
            a->setEnabled(false);
            a->setToolTip(notYet);
        }
    }
    // Missing actions are skipped; a found one is enabled, and each click runs the work under the
    // guard with the given method name.
    const auto enable = [this](const char* name, const char* method, std::function<void()> run) {
        auto* a = main_.findChild<QAction*>(QLatin1String(name));
        if (!a) return;
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [method, run] { logsys::guarded(kClass, method, run); });
    };
    const auto normal = [this] {
        if (hooks_.normalEntrust) hooks_.normalEntrust();
    };
    enable("mniNormalEntrust", "mniNNormalEntrustClick", normal);
    enable("btnNormalEntrust", "mniNNormalEntrustClick", normal);
    // Without a mini-entry hook these entries keep whatever state the window gave them.
    if (hooks_.miniEntrust) {
        enable("mniMiniEntrust", "mniMiniEntrustClick", hooks_.miniEntrust);
        enable("btnMiniEntrust", "mniMiniEntrustClick", hooks_.miniEntrust);
    }
    // "通用委托" and "代理委托" (menu and tool button share each check): a
    // checked entry does nothing; opening one closes the other. "代理委托"
    // is only for an agent; "通用委托" is shown only with right "5".
    const auto orderEntry = [&](const char* menuName, QAction* button, const char* method, bool AccountMenus::*on,
                                bool AccountMenus::*other, std::function<bool()> Hooks::*hook, bool allowed) {
        for (QAction* a : {main_.findChild<QAction*>(QLatin1String(menuName)), button}) {
            if (!a) continue;
            a->setCheckable(true);
            // Enabling needs both the right and a hook, but the not-yet tip depends only on the
            // hook, so an entry with a hook but without the right is disabled with no tip.
            a->setEnabled(allowed && bool(hooks_.*hook));
            a->setToolTip(hooks_.*hook ? QString() : notYet);
            connect(a, &QAction::triggered, this, [this, method, on, other, hook, allowed] {
                logsys::guarded(kClass, method, [&] {
                    // A click on an entry that is already on, or that lacks the right, changes
                    // nothing, and a hook returning false leaves both flags alone. The checks are
                    // redrawn in every case, which undoes Qt's own toggle of the clicked checkable
                    // action.
                    if (allowed && !(this->*on) && (hooks_.*hook)()) {
                        this->*on = true;
                        this->*other = false;
                    }
                    showOrderEntryChecks();
                });
            });
        }
    };
    orderEntry("mniCommEntrust", main_.btnCommEntrust, "mniNCommEntrustClick", &AccountMenus::commOn_,
               &AccountMenus::combineOn_, &Hooks::commEntrust, hooks_.generic);
    // Without right 5 the generic entries are hidden as well as disabled.
    for (QAction* a : {main_.findChild<QAction*>(QStringLiteral("mniCommEntrust")), main_.btnCommEntrust})
        if (a) a->setVisible(hooks_.generic);
    orderEntry("mniCombineEntrust", main_.btnCombineEntrust, "mniNCombineTradeClick", &AccountMenus::combineOn_,
               &AccountMenus::commOn_, &Hooks::combineEntrust, hooks_.agent);
    // Proxy order entry is offered on the menu only: its tool button stays
    // hidden for every account (it still carries the check the bar follows).
    if (main_.btnCombineEntrust) main_.btnCombineEntrust->setVisible(false);
    if (auto* lockBar = main_.findChild<QAction*>(QStringLiteral("mniLockToolBar"))) {
        lockBar->setCheckable(true);
        // Checked means locked, that is, a tool bar that cannot be moved.
        lockBar->setChecked(!main_.tbMain->isMovable());
        lockBar->setEnabled(true);
        connect(lockBar, &QAction::toggled, main_.tbMain, [this](bool on) { main_.tbMain->setMovable(!on); });
    }
}

void AccountMenus::OrderEntryClosed(bool combine) {
    (combine ? combineOn_ : commOn_) = false;
    showOrderEntryChecks();
}

void AccountMenus::showOrderEntryChecks() {
    for (QAction* a : {main_.findChild<QAction*>(QStringLiteral("mniCommEntrust")), main_.btnCommEntrust})
        if (a) a->setChecked(commOn_);
    for (QAction* a : {main_.findChild<QAction*>(QStringLiteral("mniCombineEntrust")), main_.btnCombineEntrust})
        if (a) a->setChecked(combineOn_);
}

bool AccountMenus::mniNRefreshClick() {
    const qint64 now = hooks_.monotonicMs();
    // lastRefreshMs_ starts at -1, so the first press always passes. With the 100 ms guard,
    // presses at 1000 and 1050 refuse the second, while 1000 and 1100 accept both. A refused press
    // leaves lastRefreshMs_ unchanged, so the window counts from the last accepted press.
    if (lastRefreshMs_ >= 0 && now - lastRefreshMs_ < kRefreshGuardMs) {
        main_.ShowMessage(GetTransInfo(QStringLiteral("操作提示")),
                          GetTransInfo(QStringLiteral("您的查询频率太快了，请减慢按键速度！")));
        return false;
    }
    lastRefreshMs_ = now;
    if (hooks_.refresh) hooks_.refresh();
    return true;
}

void AccountMenus::LinkLevelPrice(QCheckBox* box) {
    auto* item = main_.findChild<QAction*>(QStringLiteral("mniLevelPrice"));
    if (!item || !box) return;
    item->setCheckable(true);
    item->setChecked(box->isChecked());
    item->setEnabled(true);
    // Each side sets the other only when they differ, which stops the two toggled signals from
    // feeding each other endlessly.
    connect(item, &QAction::toggled, box, [box](bool on) {
        if (box->isChecked() != on) box->setChecked(on);
    });
    connect(box, &QCheckBox::toggled, item, [item](bool on) {
        if (item->isChecked() != on) item->setChecked(on);
    });
}

bool AccountMenus::LoadMenuHotKeys() {
    const std::optional<MenuHotKeyTable> table =
        menuhotkeys::load(QDir(userDir_).filePath(QStringLiteral("menuhotkeycfg.xml")));
    if (!table) return false;
    const QList<QAction*> actions = MenuBarItems(main_.menuBar());
    QList<MenuHotKeyItem> items;
    // Separators go in as "-" so the table sees the menu as displayed; shortcuts are exchanged as
    // portable text.
    for (QAction* a : actions)
        items << MenuHotKeyItem{a->isSeparator() ? QStringLiteral("-") : a->text(),
                                a->shortcut().toString(QKeySequence::PortableText)};
    QList<MenuHotKeyItem> none;
    menuhotkeys::apply(*table, items, none);
    // Results are read back by position in the same list, so items and actions pair up index by
    // index; separators are never given a shortcut.
    for (int i = 0; i < actions.size(); ++i)
        if (!actions[i]->isSeparator())
            actions[i]->setShortcut(QKeySequence(items[i].shortcut, QKeySequence::PortableText));
    return true;
}

}  // namespace pravex::app
