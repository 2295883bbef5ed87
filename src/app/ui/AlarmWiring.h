#pragma once
// Plugs the account alarms into the main window after login: alarm.ini and
// Sound.ini of the account, the entries "预警设置" and "预警查询" of the
// settings menu, the checks on every fund grid refresh, on the alarm-check
// message (both on the fund record valued at the latest quotes, see
// ProfitCalculator::AtLatestQuotes) and on every fund summary of the profit
// bar, and the announcement
// of what fired — a sound or the record window — always on the GUI thread,
// whichever thread checked. Lives with the login wiring.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "alarms/TAlarmMng.h"

class QAction;

namespace pravex::data {
class TBasicInfo_Impl;
}
namespace pravex::alarms::ui {
class TfrmAlarm;
class TfrmAlarmQuery;
}  // namespace pravex::alarms::ui

namespace pravex::app {

class TfrmMain;
class TradeGrids;
class ProfitWiring;

class AlarmWiring final : public QObject {
public:
    struct Context {
        TfrmMain& main;
        data::TBasicInfo_Impl& store;
        TradeGrids& grids;
        ProfitWiring& profit;
        QString programDir;
    };
    explicit AlarmWiring(Context context);
    ~AlarmWiring() override;

    // Replaces the sound output (tests count what would be played); before Attach.
    void SetSoundOut(std::unique_ptr<alarms::IAlarmSoundOut> out);
    // After login: the account's files and the menu entries.
    void Attach(const QString& userDir, bool english);
    // "预警设置" (modal) and "预警查询".
    void mniAlarmSetClick();
    void mniAlarmQueryClick();
    // Replaces the settings window's modal run (tests).
    std::function<bool(alarms::ui::TfrmAlarm& window)> ExecSettings;

    alarms::TAlarmMng& Manager() { return *mng_; }
    alarms::TSoundManager& Sounds() { return *sounds_; }
    // The record window, null until an alarm fired or "预警查询" opened it.
    alarms::ui::TfrmAlarmQuery* RecordWindow() const;

private:
    // The store's fund record, its profits and equity at the latest quotes.
    void checkFundRecord();
    void announce(const std::vector<alarms::AlarmRecord>& fired, int hintType);
    alarms::ui::TfrmAlarmQuery& recordWindow();
    QString path(const char* file) const;

    Context ctx_;
    QString userDir_;
    int language_ = 2052;
    std::unique_ptr<alarms::IAlarmSoundOut> out_;
    std::unique_ptr<alarms::TAlarmMng> mng_;
    std::unique_ptr<alarms::TSoundManager> sounds_;
    QPointer<alarms::ui::TfrmAlarmQuery> records_;
    QPointer<QAction> mniAlarmSet_, mniAlarmQuery_;
};

}  // namespace pravex::app
