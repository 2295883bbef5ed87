#pragma once
// The upgrade window ("在线升级"): the planned files with size and state, the
// progress of the current file, "开始" and "取消". A thin view of an
// UpgradeSession: "开始" asks it to download; when every file has arrived and
// verified the window says so and emits installRequested(), which the main
// window answers by handing over to the updater and closing. GUI thread.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace pravex::upgrade {

class UpgradeSession;

class TfrmDownLoadFormMC : public QDialog {
    Q_OBJECT
public:
    // `automatic`: starts by itself with "开始" and "取消" hidden.
    TfrmDownLoadFormMC(UpgradeSession& session, bool automatic, QWidget* parent = nullptr);

    QTableWidget* grid() const { return grdFiles; }
    QLabel* stateLabel() const { return lblState; }
    QPushButton* startButton() const { return btnStart; }

signals:
    void installRequested();

private:
    void fillRows();
    void showRow(int row);
    void onFinished(bool allVerified);

    UpgradeSession& session_;
    bool automatic_;
    QTableWidget* grdFiles = nullptr;
    QProgressBar* pbDownload = nullptr;
    QLabel* lblPercent = nullptr;
    QLabel* lblState = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnCancel = nullptr;
};

}  // namespace pravex::upgrade
