/*
 * Builds the upgrade dialog over an UpgradeSession and mirrors the session's rows in a
 * three-column table. The start button asks the session to download. The session's signals then
 * fill the table when the list is ready, rewrite one state cell per ended file and move the
 * progress bar. On finished the dialog either reports a failed check or emits installRequested.
 * Automatic mode hides both buttons and clicks start by itself once the rows are known.
 */
#include "upgrade/ui/ufrmDownLoadFormMC.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "data/toolkit/DictText.h"
#include "logsys/AppLog.h"
#include "upgrade/UpgradeSession.h"

namespace pravex::upgrade {

namespace {
const char* const kClass = "TfrmDownLoadFormMC";
// Texts pass through the dictionary translation before they are shown.
QString tr2(const char* text) { return dict::translated(QString::fromUtf8(text)); }
}  // namespace

TfrmDownLoadFormMC::TfrmDownLoadFormMC(UpgradeSession& session, bool automatic, QWidget* parent)
    : QDialog(parent), session_(session), automatic_(automatic) {
    setObjectName(QStringLiteral("frmDownLoadFormMC"));
    setWindowTitle(tr2("在线升级"));
    grdFiles = new QTableWidget(0, 3, this);
    grdFiles->setObjectName(QStringLiteral("grdFiles"));
    grdFiles->setHorizontalHeaderLabels({tr2("文件名称"), tr2("文件大小"), tr2("更新状态")});
    grdFiles->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdFiles->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    grdFiles->verticalHeader()->hide();
    grdFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFiles->setSelectionMode(QAbstractItemView::NoSelection);
    pbDownload = new QProgressBar(this);
    pbDownload->setObjectName(QStringLiteral("pbDownload"));
    pbDownload->setRange(0, 100);
    pbDownload->setTextVisible(false);
    // The bar stays hidden until a download is asked for.
    pbDownload->hide();
    lblPercent = new QLabel(this);
    lblState = new QLabel(this);
    lblState->setObjectName(QStringLiteral("lblState"));
    lblState->setWordWrap(true);
    btnStart = new QPushButton(tr2("开始"), this);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnCancel = new QPushButton(tr2("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(pbDownload, 1);
    bar->addWidget(lblPercent);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnStart);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdFiles, 1);
    layout->addLayout(bar);
    layout->addWidget(lblState);
    layout->addLayout(buttons);
    resize(520, 320);

    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStart, &QPushButton::clicked, this, [this] {
        logsys::guarded(kClass, "btnStartClick", [&] {
            // Start is disabled while a download runs and enabled again only when the session had
            // nothing to ask for.
            btnStart->setEnabled(false);
            pbDownload->show();
            if (!session_.download()) {
                lblState->setText(tr2("没有需要升级的文件！"));
                btnStart->setEnabled(true);
            }
        });
    });
    connect(&session_, &UpgradeSession::listReady, this, [this] { logsys::guarded(kClass, "listReady", [&] { fillRows(); }); });
    connect(&session_, &UpgradeSession::rowChanged, this,
            [this](int row) { logsys::guarded(kClass, "rowChanged", [&] { showRow(row); }); });
    connect(&session_, &UpgradeSession::progress, this, [this](int percent) {
        pbDownload->setValue(percent);
        lblPercent->setText(QString::number(percent) + QLatin1Char('%'));
    });
    connect(&session_, &UpgradeSession::finished, this,
            [this](bool ok) { logsys::guarded(kClass, "finished", [&] { onFinished(ok); }); });
    if (automatic_) {
        btnStart->hide();
        btnCancel->hide();
    }
    // listReady may have fired before this dialog connected to it, so a list that is already known
    // is shown at once.
    if (session_.listComplete()) fillRows();
}

void TfrmDownLoadFormMC::fillRows() {
    const auto& rows = session_.rows();
    const auto& refused = session_.refused();
    // Refused names take the rows after the session's rows and never change afterwards.
    grdFiles->setRowCount(int(rows.size() + refused.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        grdFiles->setItem(i, 0, new QTableWidgetItem(rows[std::size_t(i)].file.name));
        grdFiles->setItem(i, 1, new QTableWidgetItem(sizeText(rows[std::size_t(i)].size)));
        showRow(i);
    }
    for (int i = 0; i < int(refused.size()); ++i) {
        const int row = int(rows.size()) + i;
        grdFiles->setItem(row, 0, new QTableWidgetItem(refused[std::size_t(i)]));
        grdFiles->setItem(row, 1, new QTableWidgetItem(QStringLiteral("-")));
        grdFiles->setItem(row, 2, new QTableWidgetItem(tr2("文件名不安全，已拒绝")));
    }
    btnStart->setEnabled(!rows.empty());
    if (rows.empty()) lblState->setText(tr2("没有需要升级的文件！"));
    // The zero timer runs the click from the event loop, after fillRows returns, through the same
    // handler as a user's click.
    if (automatic_ && !rows.empty()) QTimer::singleShot(0, btnStart, &QPushButton::click);
}

void TfrmDownLoadFormMC::showRow(int row) {
    // Indexes outside the session's rows, including the refused rows at the end, are ignored.
    if (row < 0 || row >= int(session_.rows().size())) return;
    // The status is translated here, at display time, since the session stores it untranslated.
    grdFiles->setItem(row, 2, new QTableWidgetItem(dict::translated(session_.rows()[std::size_t(row)].status)));
}

void TfrmDownLoadFormMC::onFinished(bool allVerified) {
    // The bar reads 100% whether or not every file verified.
    pbDownload->setValue(100);
    lblPercent->setText(QStringLiteral("100%"));
    if (!allVerified) {
        lblState->setText(tr2("有文件未通过校验，升级已取消，已安装的文件没有改动"));
        // Cancel is shown again so the dialog can be closed, even in automatic mode where it was
        // hidden.
        btnCancel->show();
        return;
    }
    lblState->setText(tr2("下载成功!"));
    emit installRequested();
}

}  // namespace pravex::upgrade
