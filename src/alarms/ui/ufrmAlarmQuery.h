#pragma once
// TfrmAlarmQuery "预警查询": the day's alarm records, newest first, in six
// columns. It loads the day's file when created and writes it whenever a
// record is added and when it closes (the folder alarmMsg is made when
// missing). Stays on top. GUI thread.
#include <QDate>
#include <QWidget>
#include <functional>
#include <vector>

#include "alarms/AlarmFiles.h"

class QTableWidget;

namespace pravex::alarms::ui {

class TfrmAlarmQuery final : public QWidget {
public:
    // `today` names the day's file; `typeText` gives a type's text in the current language.
    TfrmAlarmQuery(QString userDir, QDate today, std::function<QString(int type)> typeText, QWidget* parent = nullptr);

    void AddRecord(const AlarmRecord& record);
    std::vector<AlarmRecord> Records() const;
    // Writes the day's file; false (and logged) when the folder or file cannot be written.
    bool Save();
    QTableWidget* grdAlarm = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void setRow(int row, const AlarmRecord& record);

    QString userDir_;
    QDate today_;
    std::function<QString(int type)> typeText_;
};

}  // namespace pravex::alarms::ui
