#pragma once
// "站点连通性测试": one row per site with its state and delay; "重新测试"
// repeats the test, "确定" or a double click on a row picks the fastest site.
// The work is done by SiteSpeedTest; this window only shows it.
#include <QDialog>
#include <memory>
#include <vector>

#include "config/SiteEntry.h"
#include "session/sites/SiteSpeedTest.h"

class QTableWidget;
class QPushButton;
class QTimer;

namespace pravex::sites {

class TfrmTestSpeed final : public QDialog {
    Q_OBJECT
public:
    TfrmTestSpeed(std::vector<TSiteEntry> sites, std::shared_ptr<IFrontProber> prober = nullptr,
                  QWidget* parent = nullptr);
    ~TfrmTestSpeed() override;

    // 1-based position of the chosen site (valid after Accepted).
    int ChosenSite() const { return chosen_; }
    // The entries with their measured values (the caller may keep them).
    std::vector<TSiteEntry> MeasuredSites() const { return test_.Sites(); }
    QTableWidget* grid() const { return grid_; }
    QPushButton* retestButton() const { return btnRetest_; }
    SiteSpeedTest& speedTest() { return test_; }

public slots:
    void btnRetestClick();
    void btnOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void startTest();
    void refreshRows();
    void onSpeedDone();  // the posted WM_SPEED_DONE
    void tmrCheckTimer();

    std::vector<TSiteEntry> sites_;
    SiteSpeedTest test_;
    QTableWidget* grid_;
    QPushButton* btnRetest_;
    QPushButton* btnOk_;
    QTimer* tmrCheck_;
    bool translated_ = false;
    int chosen_ = 1;
};

}  // namespace pravex::sites
