/*
 * Shows one day's alarm records in a six-column read-only table and keeps that day's record file
 * in step with it. The constructor loads the file named by the user directory and date into the
 * table. AddRecord puts each new record on the top row and saves at once, and closing the window
 * saves again. Save rebuilds the records from the table's cell texts through Records, so the table
 * is the only copy held in memory. showEvent rewrites the type column in the current language when
 * the window is shown.
 */
#include "alarms/ui/ufrmAlarmQuery.h"

#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "alarms/AlarmRules.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::alarms::ui {

namespace {
constexpr const char* kClass = "TfrmAlarmQuery";
// Every visible label goes through the translation lookup.
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }
}  // namespace

TfrmAlarmQuery::TfrmAlarmQuery(QString userDir, QDate today, std::function<QString(int)> typeText, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      userDir_(std::move(userDir)),
      today_(today),
      typeText_(std::move(typeText)) {
    setObjectName(QStringLiteral("frmAlarmQuery"));
    setWindowTitle(tr2("预警查询"));
    grdAlarm = new QTableWidget(0, 6, this);
    grdAlarm->setObjectName(QStringLiteral("grdAlarm"));
    grdAlarm->setHorizontalHeaderLabels({tr2("预警名称"), tr2("预警类型"), tr2("预警条件"), tr2("预警值"), tr2("发生值"), tr2("发生时间")});
    grdAlarm->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAlarm->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAlarm->horizontalHeader()->setStretchLastSection(true);
    grdAlarm->verticalHeader()->hide();
    (new QVBoxLayout(this))->addWidget(grdAlarm);
    resize(620, 300);
    const std::vector<AlarmRecord> rows = LoadRecords(RecordFilePath(userDir_, today_));
    grdAlarm->setRowCount(int(rows.size()));
    // Rows keep the file's order: row r holds record r.
    for (int r = 0; r < int(rows.size()); ++r) setRow(r, rows[std::size_t(r)]);
}

void TfrmAlarmQuery::setRow(int row, const AlarmRecord& record) {
    const QStringList cells = record.cells();
    // Relies on cells() giving at least six texts, one per column in header order.
    for (int c = 0; c < 6; ++c) grdAlarm->setItem(row, c, new QTableWidgetItem(cells[c]));
}

void TfrmAlarmQuery::AddRecord(const AlarmRecord& record) {
    // Inserting at row 0 keeps the newest record first, which is also the order Save writes back.
    grdAlarm->insertRow(0);
    setRow(0, record);
    // Written at once: a record must survive the program's end whatever way it ends.
    Save();
}

std::vector<AlarmRecord> TfrmAlarmQuery::Records() const {
    std::vector<AlarmRecord> rows;
    for (int r = 0; r < grdAlarm->rowCount(); ++r) {
        QStringList cells;
        // A cell with no item is read as an empty text, so a partly filled row still yields a
        // record.
        for (int c = 0; c < 6; ++c) cells << (grdAlarm->item(r, c) ? grdAlarm->item(r, c)->text() : QString());
        rows.push_back(AlarmRecord::fromCells(cells));
    }
    return rows;
}

bool TfrmAlarmQuery::Save() {
    const QString folder = userDir_ + QLatin1Char('/') + QLatin1String(kRecordFolder);
    // mkpath also succeeds when the folder already exists; a failure is logged at level 3 and
    // nothing is written.
    if (!QDir().mkpath(folder)) {
        logsys::logLine(QStringLiteral("%1::Save: %2").arg(QLatin1String(kClass), folder).toUtf8().constData(), 3);
        return false;
    }
    // The whole table is written each time, so the file matches the rows shown.
    if (!SaveRecords(RecordFilePath(userDir_, today_), Records())) {
        logsys::logLine(QStringLiteral("%1::Save: %2 cannot be written").arg(QLatin1String(kClass), RecordFilePath(userDir_, today_)).toUtf8().constData(), 3);
        return false;
    }
    return true;
}

void TfrmAlarmQuery::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The type column in the current language.
    for (int r = 0; r < grdAlarm->rowCount(); ++r) {
        QTableWidgetItem* cell = grdAlarm->item(r, 1);
        if (!cell) continue;
        // A text that TypeFromText does not recognise (kNoCode) is left as it is, and so is every
        // cell when no typeText_ was given.
        const int type = TypeFromText(cell->text());
        if (type != kNoCode && typeText_) cell->setText(typeText_(type));
    }
}

void TfrmAlarmQuery::closeEvent(QCloseEvent* e) {
    // A failed or throwing save is logged under FormClose and never stops the window from closing.
    logsys::guarded(kClass, "FormClose", [&] { Save(); });
    QWidget::closeEvent(e);
}

}  // namespace pravex::alarms::ui
