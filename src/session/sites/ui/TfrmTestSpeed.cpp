/*
 * The window for the site speed test, which owns a SiteSpeedTest. Each time the window is shown it
 * starts a test. A one-second timer then copies Rows() into the grid until no row is Connecting,
 * and after that re-enables "重新测试". The worker's OnDone posts onSpeedDone to this window, which
 * takes the measured sites. OK stores the winning position in chosen_, or 1 while a test is still
 * running.
 */
#include "session/sites/ui/TfrmTestSpeed.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "i18n/ui/FormTranslator.h"
#include "logsys/AppLog.h"

namespace pravex::sites {

namespace {

QColor stateColour(SpeedState s) {
    switch (s) {
        case SpeedState::Connecting: return Qt::blue;
        case SpeedState::Connected: return QColor(0, 128, 0);
        case SpeedState::Failed: return Qt::red;
    }
    return Qt::black;
}

}  // namespace

TfrmTestSpeed::TfrmTestSpeed(std::vector<TSiteEntry> sites, std::shared_ptr<IFrontProber> prober, QWidget* parent)
    : QDialog(parent), sites_(std::move(sites)), test_(std::move(prober)) {
    setObjectName(QStringLiteral("frmTestSpeed"));
    setWindowTitle(QStringLiteral("站点连通性测试"));
    grid_ = new QTableWidget(0, 5, this);
    grid_->setObjectName(QStringLiteral("sgSpeed"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("类型"), QStringLiteral("站点名称"),
                                      QStringLiteral("状态"), QStringLiteral("延时")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    btnRetest_ = new QPushButton(QStringLiteral("重新测试"), this);
    btnRetest_->setObjectName(QStringLiteral("btnRetest"));
    btnOk_ = new QPushButton(QStringLiteral("确定"), this);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRetest_);
    buttons->addWidget(btnOk_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    resize(520, 300);

    tmrCheck_ = new QTimer(this);
    tmrCheck_->setInterval(1000);
    connect(tmrCheck_, &QTimer::timeout, this, &TfrmTestSpeed::tmrCheckTimer);
    connect(btnRetest_, &QPushButton::clicked, this, &TfrmTestSpeed::btnRetestClick);
    connect(btnOk_, &QPushButton::clicked, this, &TfrmTestSpeed::btnOkClick);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // Any row picks the overall winner, not the row that was clicked.
        if (row >= 0) btnOkClick();
    });
    // The worker's "done" reaches the window only as a posted call.
    QPointer<TfrmTestSpeed> self(this);
    test_.OnDone = [self] {
        // The QPointer is checked twice: once on the worker thread before posting, and once when
        // the queued call runs on the window's thread. A window deleted in between is then never
        // touched.
        if (self) QMetaObject::invokeMethod(self.data(), [self] { if (self) self->onSpeedDone(); }, Qt::QueuedConnection);
    };
}

TfrmTestSpeed::~TfrmTestSpeed() {
    // OnDone is cleared before joining, so a worker that finishes during destruction posts nothing
    // to the window.
    test_.OnDone = nullptr;
    test_.Wait();
}

void TfrmTestSpeed::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    logsys::guarded("TfrmTestSpeed", "FormShow", [&] {
        // showEvent runs on every show, but the form is translated only once.
        if (!translated_) {
            TranslateForm(this, QStringLiteral("frm"));
            translated_ = true;
        }
        // A test starts on each show. While a test is running, Start refuses it, so showing the
        // window again does not restart it.
        startTest();
    });
}

void TfrmTestSpeed::startTest() {
    // When Start refuses, the button and timer are left in their current state.
    if (!test_.Start(sites_)) return;
    btnRetest_->setEnabled(false);
    refreshRows();
    tmrCheck_->start();
}

void TfrmTestSpeed::refreshRows() {
    const std::vector<SpeedRow> rows = test_.Rows();
    grid_->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const SpeedRow& r = rows[std::size_t(i)];
        const QString texts[] = {QString::number(r.number), r.kind, SelectCaptionByLanguage(r.name),
                                 GetTransInfo(speedStateText(r.state)), r.delayText};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // Only the state column is coloured: blue while connecting, green when connected, red
            // when failed.
            if (c == 3) item->setForeground(stateColour(r.state));
            grid_->setItem(i, c, item);
        }
    }
}

void TfrmTestSpeed::onSpeedDone() {
    logsys::guarded("TfrmTestSpeed", "WMSpeedDone", [&] {
        // The window's copy is replaced with the measured entries. A retest reprobes these, and
        // Start resets their speed fields first.
        sites_ = test_.Sites();
        refreshRows();
    });
}

void TfrmTestSpeed::tmrCheckTimer() {
    logsys::guarded("TfrmTestSpeed", "tmrCheckTimer", [&] {
        refreshRows();
        // run publishes every result in one locked step, so the timer stops only after that step.
        for (const SpeedRow& r : test_.Rows())
            if (r.state == SpeedState::Connecting) return;
        btnRetest_->setEnabled(true);
        tmrCheck_->stop();
    });
}

void TfrmTestSpeed::btnRetestClick() {
    logsys::guarded("TfrmTestSpeed", "btnRetestClick", [&] { startTest(); });
}

void TfrmTestSpeed::btnOkClick() {
    logsys::guarded("TfrmTestSpeed", "btnOkClick", [&] {
        // While a test is still running, the first site is chosen.
        chosen_ = test_.Running() ? 1 : test_.PickWinner();
        accept();
    });
}

}  // namespace pravex::sites
