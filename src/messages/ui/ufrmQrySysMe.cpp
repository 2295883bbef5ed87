/*
 * A dialog that lists the stored results of a full message query in a table, filtered by the
 * category combo. It reaches its data and actions only through the FullListPorts callbacks.
 * Showing the dialog or changing the category refills the table from ports_.messages. 查询 asks
 * ports_.query for fresh data, rate-limited through last_, and a double click hands the row's
 * hidden key to ports_.open.
 */
#include "messages/ui/ufrmQrySysMe.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "messages/MessageCenter.h"

namespace pravex::messages::ui {

namespace {
constexpr const char* kClass = "TfrmQrySysMe";
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }
// This column holds the key text; it is hidden in the table but read back by OpenRow.
constexpr int kKeyColumn = 6;  // "CloStr", hidden
}  // namespace

TfrmQrySysMe::TfrmQrySysMe(FullListPorts ports, QWidget* parent) : QDialog(parent), ports_(std::move(ports)) {
    setObjectName(QStringLiteral("frmQrySysMe"));
    setWindowTitle(tr2("全量系统消息"));
    cbbKind = new QComboBox(this);
    cbbKind->setObjectName(QStringLiteral("cbbKind"));
    // The combo's index, 0 to 3, is what RefreshData passes to FullListRows as the filter.
    for (const char* kind : {"全部", "0 系统消息", "1 风控消息", "2 其他"}) cbbKind->addItem(tr2(kind));
    btnQuery = new QPushButton(tr2("查询"), this);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    grdSysMsg = new QTableWidget(0, 7, this);
    grdSysMsg->setObjectName(QStringLiteral("grdSysMsg"));
    grdSysMsg->setHorizontalHeaderLabels(
        {tr2("编号"), tr2("交易日期"), tr2("更新时间"), tr2("消息标题"), tr2("已读标记"), tr2("公告内容"), QStringLiteral("CloStr")});
    grdSysMsg->setColumnHidden(kKeyColumn, true);
    grdSysMsg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSysMsg->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSysMsg->horizontalHeader()->setStretchLastSection(true);
    grdSysMsg->verticalHeader()->hide();

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(tr2("消息类别"), this));
    bar->addWidget(cbbKind);
    bar->addStretch(1);
    bar->addWidget(btnQuery);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(grdSysMsg, 1);
    resize(720, 400);

    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    // Changing the category only refilters the stored list; it sends no query.
    connect(cbbKind, &QComboBox::currentIndexChanged, this, [this](int) { RefreshData(); });
    connect(grdSysMsg, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { OpenRow(row); });
}

void TfrmQrySysMe::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // last_ is reset on each showing, before the table is refilled from the store.
    last_.Reset();
    RefreshData();
}

void TfrmQrySysMe::btnQueryClick() {
    // Without a clock port, every call sees now = 0.
    const std::int64_t now = ports_.monotonicMs ? ports_.monotonicMs() : 0;
    if (!last_.Allows(now, kQueryIntervalMs)) {
        const QString text = tr2("请不要在短时间内频繁执行此刷新操作，请稍候重试！");
        if (ShowRefusal) ShowRefusal(text);
        else QMessageBox::warning(this, tr2("操作提示"), text);
        return;
    }
    // The attempt is recorded before the query port runs, so the interval counts from this
    // attempt.
    last_.Record(now);
    if (ports_.query) ports_.query();
}

void TfrmQrySysMe::RefreshData() {
    logsys::guarded(kClass, "RefreshData", [&] {
        const std::vector<QStringList> rows =
            FullListRows(ports_.messages ? ports_.messages() : std::vector<CMessageNotificationField>{}, cbbKind->currentIndex());
        // setRowCount drops surplus rows and adds empty ones. Each cell then gets a new item,
        // which the table owns and which replaces any older item in that cell.
        grdSysMsg->setRowCount(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < rows[std::size_t(r)].size(); ++c)
                grdSysMsg->setItem(r, c, new QTableWidgetItem(rows[std::size_t(r)][c]));
    });
}

void TfrmQrySysMe::OpenRow(int row) {
    logsys::guarded(kClass, "OpenRow", [&] {
        const QTableWidgetItem* key = grdSysMsg->item(row, kKeyColumn);
        // A row with no key item, such as a row out of range, or a missing open port, does
        // nothing.
        if (!key || !ports_.open) return;
        ports_.open(key->text());
    });
}

}  // namespace pravex::messages::ui
