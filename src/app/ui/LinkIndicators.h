#pragma once
// The link indicators of the main window's status bar and the way to
// another site: a double click on imgNet / imgInfoNet tells the state of the
// trading / market-data link, a right click opens pmConnect (the configured
// sites while the link is down, the communication settings and the site
// test), and a double click on pnlChangeSite restarts the program into the
// login window. GUI thread; owned by the main window.
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QMenu;

namespace pravex {
class TLoadIniFile_Impl;
}

namespace pravex::app {

class IShutdown;
class TfrmMain;

class LinkIndicators final : public QObject {
    Q_OBJECT
public:
    // `config` may be null (no site menu); `shutdown` is required for a site change.
    LinkIndicators(TfrmMain& main, TLoadIniFile_Impl* config, IShutdown* shutdown);

    QMenu* pmConnect = nullptr;
    QAction* mniCommConfig = nullptr;
    QAction* mniTestSpeed = nullptr;

    // The address text of the trading (true) or market-data (false) site; set after login.
    std::function<QString(bool trading)> SiteAddress;

    // ---- dialogs, replaceable in tests
    std::function<void(const QString& caption, const QString& text, bool error)> ShowStateBox;
    // The communication settings / the site test; the 1-based site chosen, 0 for none.
    std::function<int()> RunCommConfig;
    std::function<int()> RunSpeedTest;

    void imgNetDblClick();
    void imgInfoNetDblClick();
    // Shows or hides the site items for the clicked indicator and checks the current site.
    void pmConnectPopup(QLabel* indicator);
    void pnlChangeSiteDblClick();
    void mniCommConfigClick();
    void mniTestSpeedClick();

    // Refills pmConnect from the configured site list.
    void BuildConnectMenu();
    // The site actions of pmConnect in list order.
    QList<QAction*> SiteActions() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLinkState(bool trading);
    void offerSite(int site);
    void restartForSite();
    QString tr2(const char* text) const;

    TfrmMain& main_;
    TLoadIniFile_Impl* config_;
    IShutdown* shutdown_;
};

}  // namespace pravex::app
