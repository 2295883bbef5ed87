/*
 * Connects an alarm manager and a sound manager to the main window for one account. The
 * constructor builds the sound output and both managers, and routes the manager's announcements
 * through the event loop. Attach acts only once: it loads the account's alarm and sound files,
 * adds two settings-menu entries and registers three check triggers. A fired alarm either shows
 * the record window or plays the alarm sound, and is added to the window in both cases. The
 * settings dialog writes both files back when it is accepted.
 */
#include "app/ui/AlarmWiring.h"

#include <QAction>
#include <QDate>
#include <QMenu>

#include "alarms/ui/QtAlarmSoundOut.h"
#include "alarms/ui/ufrmAlarm.h"
#include "alarms/ui/ufrmAlarmQuery.h"
#include "app/ui/ProfitWiring.h"
#include "app/ui/TradeGrids.h"
#include "app/ui/ufrmMain.h"
#include "base/Clock.h"
#include "data/BasicInfoImpl.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::app {

namespace {
constexpr const char* kClass = "TAlarmMng";
// Translates a UTF-8 literal for menu text.
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }
}  // namespace

AlarmWiring::AlarmWiring(Context context)
    : ctx_(std::move(context)),
      out_(std::make_unique<alarms::ui::QtAlarmSoundOut>()),
      mng_(std::make_unique<alarms::TAlarmMng>(SystemClock::instance())) {
    // sounds_ holds a reference to *out_, so it is built after out_ and rebuilt whenever out_ is
    // replaced.
    sounds_ = std::make_unique<alarms::TSoundManager>(*out_, SystemClock::instance(), ctx_.programDir);
    // Checks may run on any thread; what they cause runs on the GUI thread.
    mng_->Announce = [this](const std::vector<alarms::AlarmRecord>& fired, int hintType) {
        // With this object as context, the call is queued when the check ran on another thread and
        // runs directly on the GUI thread. fired is copied into the lambda because the caller's
        // vector may be gone by the time it runs.
        QMetaObject::invokeMethod(
            this, [this, fired, hintType] { logsys::guarded(kClass, "Announce", [&] { announce(fired, hintType); }); },
            Qt::AutoConnection);
    };
}

AlarmWiring::~AlarmWiring() {
    // Clears the callbacks that capture this, so the main window and the profit bar cannot call
    // into a destroyed object.
    if (ctx_.main.CheckAlarms) ctx_.main.CheckAlarms = nullptr;
    ctx_.profit.OnSummaryText = nullptr;
    delete records_.data();
    delete mniAlarmSet_.data();
    delete mniAlarmQuery_.data();
}

void AlarmWiring::SetSoundOut(std::unique_ptr<alarms::IAlarmSoundOut> out) {
    // The settings are copied out before the old sound manager is destroyed, and are assigned back
    // into the new one.
    const alarms::SoundSettings kept = sounds_->Settings();
    out_ = std::move(out);
    sounds_ = std::make_unique<alarms::TSoundManager>(*out_, SystemClock::instance(), ctx_.programDir);
    sounds_->Settings() = kept;
}

QString AlarmWiring::path(const char* file) const { return userDir_ + QLatin1Char('/') + QLatin1String(file); }

void AlarmWiring::Attach(const QString& userDir, bool english) {
    // A second Attach is ignored once a user directory is set.
    if (!userDir_.isEmpty()) return;
    userDir_ = userDir;
    // english maps to 1033, otherwise 2052; the value goes to the manager and to the record
    // window's type texts.
    language_ = english ? 1033 : 2052;
    mng_->SetLanguage(language_);
    mng_->LoadAlarms(path(alarms::kAlarmFile));
    sounds_->LoadSounds(path(alarms::kSoundFile));

    mniAlarmSet_ = ctx_.main.mniSetup->addAction(tr2("预警设置"));
    mniAlarmSet_->setObjectName(QStringLiteral("mniAlarmSet"));
    mniAlarmQuery_ = ctx_.main.mniSetup->addAction(tr2("预警查询"));
    mniAlarmQuery_->setObjectName(QStringLiteral("mniAlarmQuery"));
    connect(mniAlarmSet_.data(), &QAction::triggered, this, [this] { logsys::guarded(kClass, "mniAlarmSetClick", [&] { mniAlarmSetClick(); }); });
    connect(mniAlarmQuery_.data(), &QAction::triggered, this,
            [this] { logsys::guarded(kClass, "mniAlarmQueryClick", [&] { mniAlarmQueryClick(); }); });

    // Three triggers run checks: the main window's CheckAlarms hook, each Funds grid refresh (only
    // once a user directory is set), and each profit summary text.
    ctx_.main.CheckAlarms = [this] { checkFundRecord(); };
    ctx_.grids.AddGridListener([this](session::Grid grid) {
        if (grid == session::Grid::Funds && !userDir_.isEmpty())
            logsys::guarded(kClass, "CheckFundRecord", [&] { checkFundRecord(); });
    });
    ctx_.profit.OnSummaryText = [this](const QString& summary) {
        logsys::guarded(kClass, "CheckFundText", [&] { mng_->CheckFundText(summary); });
    };
}

void AlarmWiring::checkFundRecord() {
    // The answer may have been computed before the last quote push: its
    // profits are taken as the quotes last moved them, so that an old price
    // neither re-arms an alarm the push fired nor fires one it re-armed.
    mng_->CheckFundRecord(ctx_.profit.Calculator().AtLatestQuotes(ctx_.store.Fund()));
}

alarms::ui::TfrmAlarmQuery* AlarmWiring::RecordWindow() const { return records_.data(); }

alarms::ui::TfrmAlarmQuery& AlarmWiring::recordWindow() {
    // Made on first use and parented to the main window. The QPointer goes null if the window is
    // destroyed, so the window is made again next time.
    if (!records_)
        records_ = new alarms::ui::TfrmAlarmQuery(userDir_, QDate::currentDate(),
                                                  [this](int type) { return alarms::TypeText(type, language_); }, &ctx_.main);
    return *records_;
}

void AlarmWiring::announce(const std::vector<alarms::AlarmRecord>& fired, int hintType) {
    alarms::ui::TfrmAlarmQuery& window = recordWindow();
    for (const alarms::AlarmRecord& record : fired) {
        // A non-zero hint type shows the window. Zero plays the alarm sound once per fired record
        // instead. Each record is added to the window either way.
        if (hintType != 0)
            window.show();
        else
            sounds_->PlayEntry(alarms::AlarmSound);
        window.AddRecord(record);
    }
}

void AlarmWiring::mniAlarmQueryClick() {
    if (userDir_.isEmpty()) return;
    recordWindow().show();
    recordWindow().raise();
}

void AlarmWiring::mniAlarmSetClick() {
    if (userDir_.isEmpty()) return;
    alarms::ui::TfrmAlarm window(mng_->Settings(), sounds_->Settings().entries[alarms::AlarmSound], language_, &ctx_.main);
    window.Play = [this](const QString& file) {
        const QString resolved = sounds_->ResolvedPath(file);
        if (out_->FileExists(resolved)) out_->PlayFile(resolved);
    };
    window.Stop = [this] { out_->Stop(); };
    // ExecSettings, when set, replaces the modal exec. The results are applied only on acceptance.
    const bool ok = ExecSettings ? ExecSettings(window) : window.exec() == QDialog::Accepted;
    if (!ok) return;
    alarms::SoundEntry& entry = sounds_->Settings().entries[alarms::AlarmSound];
    const alarms::SoundEntry chosen = window.ResultSound();
    // Only enabled, path and delay are copied into the stored alarm sound entry.
    entry.enabled = chosen.enabled;
    entry.path = chosen.path;
    entry.delaySeconds = chosen.delaySeconds;
    // A failed save is only logged; the settings in memory stay applied.
    if (!sounds_->SaveSounds(path(alarms::kSoundFile))) logsys::logLine("TfrmAlarm::btnOkClick: Sound.ini cannot be written", 3);
    mng_->SetSettings(window.ResultSettings());
    if (!mng_->SaveAlarms(path(alarms::kAlarmFile))) logsys::logLine("TfrmAlarm::btnOkClick: alarm.ini cannot be written", 3);
}

}  // namespace pravex::app
