/*
 * Fills the connect menu from the configured login server list and routes right clicks and double
 * clicks on the two link labels and the site panel to handlers, each run through logsys::guarded.
 * The labels' "tag" property (1 while a link is down, set by LoginWiring::ShowLinkState) decides
 * both the state box's text and whether the site items show. Dialogs run through replaceable
 * std::function members, which tests may swap after construction. A site picked in the settings or
 * the speed test is confirmed, stored as the 1-based index and followed by a shutdown request with
 * ShutdownReason::SiteChange, as is a confirmed double click on the site panel.
 */
#include "app/ui/LinkIndicators.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTableWidget>

#include "app/ShutdownRoutine.h"
#include "app/ui/ufrmMain.h"
#include "base/Gbk.h"
#include "config/LoadIniFile_Impl.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "session/sites/ui/TfrmCommConfig.h"
#include "session/sites/ui/TfrmTestSpeed.h"

namespace pravex::app {

namespace {
// Class name handed to logsys::guarded together with each handler's name, so failures are logged
// as the main window's.
constexpr const char* kClass = "TfrmMain";
constexpr const char* kSiteProperty = "site";  // 1-based site number of a pmConnect item

// A label whose "tag" was never set gives toInt() 0 and so reads as up; only the value 1 counts as
// down.
bool linkDown(const QLabel* indicator) { return indicator->property("tag").toInt() == 1; }
}  // namespace

// Parented to the main window, so Qt destroys it with the window. The three dialog hooks get their
// defaults here, before BuildConnectMenu, and tests may replace them afterwards.
LinkIndicators::LinkIndicators(TfrmMain& main, TLoadIniFile_Impl* config, IShutdown* shutdown)
    : QObject(&main), main_(main), config_(config), shutdown_(shutdown) {
    pmConnect = new QMenu(&main_);
    pmConnect->setObjectName(QStringLiteral("pmConnect"));
    ShowStateBox = [this](const QString& caption, const QString& text, bool error) {
        // Modeless box that deletes itself on close; `error` picks the Critical icon, otherwise
        // Information.
        auto* box = new QMessageBox(error ? QMessageBox::Critical : QMessageBox::Information, caption, text,
                                    QMessageBox::Ok, &main_);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    };
    // Returns 0 without a configuration or on Cancel. On OK the login servers are reloaded before
    // the row is read, so the returned row + 1 indexes the reloaded LoginServers list in
    // offerSite; row 2 selected gives site 3.
    RunCommConfig = [this] {
        if (!config_) return 0;
        sites::TfrmCommConfig settings(*config_, &main_);
        if (settings.exec() != QDialog::Accepted) return 0;
        config_->ReloadLoginServers();
        return settings.AdvGridSite->currentRow() + 1;
    };
    RunSpeedTest = [this] {
        if (!config_) return 0;
        // The test runs over the configuration's LoginServers; its ChosenSite counts only when the
        // window is accepted.
        sites::TfrmTestSpeed speed(config_->LoginServers, nullptr, &main_);
        return speed.exec() == QDialog::Accepted ? speed.ChosenSite() : 0;
    };
    BuildConnectMenu();

    // Both labels share one menu. The lambda captures the label that was clicked, so
    // pmConnectPopup can set the site items for that link before the menu opens; double clicks
    // come through the event filter instead.
    for (QLabel* indicator : {main_.imgNet, main_.imgInfoNet}) {
        indicator->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(indicator, &QWidget::customContextMenuRequested, this, [this, indicator](const QPoint& pos) {
            logsys::guarded(kClass, "pmConnectPopup", [&] {
                pmConnectPopup(indicator);
                pmConnect->popup(indicator->mapToGlobal(pos));
            });
        });
        indicator->installEventFilter(this);
    }
    // The site panel has no menu, only the double click that the filter catches.
    main_.pnlChangeSite->installEventFilter(this);
}

QString LinkIndicators::tr2(const char* text) const { return GetTransInfo(QString::fromUtf8(text)); }

// A double click on any of the three watched widgets is handled and consumed (returns true); every
// other event goes on to the base filter.
bool LinkIndicators::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == main_.imgNet) {
            logsys::guarded(kClass, "imgNetDblClick", [&] { imgNetDblClick(); });
            return true;
        }
        if (watched == main_.imgInfoNet) {
            logsys::guarded(kClass, "imgInfoNetDblClick", [&] { imgInfoNetDblClick(); });
            return true;
        }
        if (watched == main_.pnlChangeSite) {
            logsys::guarded(kClass, "pnlChangeSiteDblClick", [&] { pnlChangeSiteDblClick(); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void LinkIndicators::BuildConnectMenu() {
    // Actions made by addAction belong to the menu and go with clear(), so the two tool pointers
    // are reset rather than left dangling; without a configuration the menu stays empty.
    pmConnect->clear();
    mniCommConfig = mniTestSpeed = nullptr;
    if (!config_) return;
    for (const SiteMenuItem& item : config_->GetLoginServerList()) {
        switch (item.action) {
        case SiteMenuItem::Action::Site: {
            // The sites are chosen in the login window; here they only show
            // which one is in use while a link is down.
            QAction* a = pmConnect->addAction(SelectCaptionByLanguage(item.caption));
            a->setToolTip(item.hint);
            a->setCheckable(true);
            // The site number marks the action as a site item for SiteActions and is compared with
            // config_->index when the menu opens.
            a->setProperty(kSiteProperty, item.tag);
            break;
        }
        case SiteMenuItem::Action::Separator:
            pmConnect->addSeparator();
            break;
        case SiteMenuItem::Action::CommConfig:
            mniCommConfig = pmConnect->addAction(item.caption);
            mniCommConfig->setObjectName(QStringLiteral("mniCommConfig"));
            connect(mniCommConfig, &QAction::triggered, this,
                    [this] { logsys::guarded(kClass, "mniCommConfigClick", [&] { mniCommConfigClick(); }); });
            break;
        case SiteMenuItem::Action::SpeedTest:
            mniTestSpeed = pmConnect->addAction(item.caption);
            mniTestSpeed->setObjectName(QStringLiteral("mniTestSpeed"));
            connect(mniTestSpeed, &QAction::triggered, this,
                    [this] { logsys::guarded(kClass, "mniTestSpeedClick", [&] { mniTestSpeedClick(); }); });
            break;
        }
    }
}

QList<QAction*> LinkIndicators::SiteActions() const {
    QList<QAction*> sites;
    // Separators and the two tool items carry no "site" property, so only site items pass.
    for (QAction* a : pmConnect->actions())
        if (a->property(kSiteProperty).isValid()) sites << a;
    return sites;
}

void LinkIndicators::showLinkState(bool trading) {
    const QLabel* indicator = trading ? main_.imgNet : main_.imgInfoNet;
    const bool down = linkDown(indicator);
    const char* text = trading ? (down ? "交易站点[%s]通讯断开！" : "交易站点[%s]通讯正常！")
                               : (down ? "主推站点[%s]通讯断开！" : "主推站点[%s]通讯正常！");
    const QString address = SiteAddress ? SiteAddress(trading) : QString();
    ShowStateBox(tr2(trading ? "通讯状态信息" : "通讯状态"), tr2(text).replace(QStringLiteral("%s"), address), down);
}

void LinkIndicators::imgNetDblClick() { showLinkState(true); }
void LinkIndicators::imgInfoNetDblClick() { showLinkState(false); }

void LinkIndicators::pmConnectPopup(QLabel* indicator) {
    const bool down = linkDown(indicator);
    const int current = config_ ? config_->index : 0;
    for (QAction* a : SiteActions()) {
        // Site items are visible only while the clicked link is down. The one whose number equals
        // the configuration's index is checked; without a configuration the index is taken as 0.
        a->setVisible(down);
        a->setChecked(a->property(kSiteProperty).toInt() == current);
    }
}

void LinkIndicators::pnlChangeSiteDblClick() {
    if (!main_.AskYesNo(tr2("操作提示"), tr2("是否要切换服务器地址？"))) return;
    restartForSite();
}

void LinkIndicators::mniCommConfigClick() {
    const int site = RunCommConfig ? RunCommConfig() : 0;
    // The site the window returned is offered only after the menu has been rebuilt from the
    // possibly changed list.
    BuildConnectMenu();  // the window may have changed the list
    offerSite(site);
}

void LinkIndicators::mniTestSpeedClick() { offerSite(RunSpeedTest ? RunSpeedTest() : 0); }

// A site picked in the settings or the site test becomes the login window's
// choice, and the program restarts into that window.
void LinkIndicators::offerSite(int site) {
    // Valid sites are 1..size; with three servers, site 3 maps to LoginServers[2], while 0
    // (nothing chosen) or 4 returns without asking.
    if (!config_ || site < 1 || site > int(config_->LoginServers.size())) return;
    const QString name = SelectCaptionByLanguage(getField(config_->LoginServers[std::size_t(site - 1)].Name));
    if (!main_.AskYesNo(tr2("操作提示"), tr2("是否切换到站点:") + name + QStringLiteral(" ?"))) return;
    // Kept both in memory and under [LoginServer] index, so the login window after the restart
    // preselects it.
    config_->index = site;
    config_->WriteClientInteger(QStringLiteral("LoginServer"), QStringLiteral("index"), site);
    restartForSite();
}

void LinkIndicators::restartForSite() {
    if (!shutdown_) return;
    // SessionReady is cleared before the request, so handlers that check it, such as the
    // keep-alive, stop sending queries.
    main_.Session.SessionReady = false;
    shutdown_->RequestShutdown(ShutdownReason::SiteChange, true);
}

}  // namespace pravex::app
