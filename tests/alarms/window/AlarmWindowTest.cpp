// Account alarms in the logged-in main window against the local-simulation
// site: an alarm on the floating profit set up through "预警设置", the price
// moved across its line by the counter gives exactly one record line and one
// sound, written to the day's record file; it stays quiet while the price
// stays beyond the line and fires again once the price has come back.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <memory>
#include <thread>

#include "alarms/AlarmFiles.h"
#include "alarms/ui/ufrmAddAlarm.h"
#include "alarms/ui/ufrmAlarm.h"
#include "alarms/ui/ufrmAlarmQuery.h"
#include "app/ui/AlarmWiring.h"
#include "app/ui/OrderPanel.h"
#include "app/ui/ProfitWiring.h"
#include "base/IniFile.h"
#include "counter/SimulatedCounter.h"
#include "session/CTraderMode.h"
#include "login/LoginFakes.h"
#include "support/mainwindow/MainWindowHarness.h"
#include "vendor/FunctionIds.h"

namespace pravex::test {
namespace {

using login::test::WaitFor;
using FID = ::pravex::FunctionId;

struct CountingSoundOut final : alarms::IAlarmSoundOut {
    QStringList played;
    bool FileExists(const QString&) const override { return true; }
    void PlayFile(const QString& path) override { played << path; }
    void Beep(int, int) override { played << QStringLiteral("beep"); }
    void Stop() override {}
};

class AlarmWindow : public ::testing::Test, protected MainWindowHarness {
protected:
    void SetUp() override {
        useStillCounter();
        open();
        boxes = std::make_unique<MessageBoxCloser>();
        auto out = std::make_unique<CountingSoundOut>();
        sound = out.get();
        wiring->Alarms().SetSoundOut(std::move(out));
        ASSERT_TRUE(logIn());
        sim = wiring->Sessions().Embedded().Counter();
        ASSERT_NE(sim, nullptr);
    }
    void TearDown() override {
        boxes.reset();
        close();
    }

    // "预警设置": one alarm, alarms on, announced by sound.
    void addAlarm(const QString& name, const char* type, const char* condition, double value) {
        wiring->Alarms().ExecSettings = [&](alarms::ui::TfrmAlarm& w) {
            w.ExecEdit = [&](alarms::ui::TfrmAddAlarm& edit) {
                edit.edtName->setText(name);
                edit.cbbType->setCurrentText(QString::fromUtf8(type));
                edit.cbbCondition->setCurrentText(QString::fromLatin1(condition));
                edit.edtValue->setText(QString::number(value, 'f', 2));
                edit.show();
                snapshot(edit, "alarm-edit.png");
                edit.btnOk->click();
                return edit.result() == QDialog::Accepted;
            };
            w.btnAdd->click();
            w.chkEnable->setChecked(true);
            w.rbSound->setChecked(true);
            w.show();
            snapshot(w, "alarm-settings.png");
            w.btnOk->click();
            return w.result() == QDialog::Accepted;
        };
        QAction* menu = main->findChild<QAction*>(QStringLiteral("mniAlarmSet"));
        ASSERT_NE(menu, nullptr);
        menu->trigger();
    }

    int recordLines() {
        alarms::ui::TfrmAlarmQuery* w = wiring->Alarms().RecordWindow();
        return w ? w->grdAlarm->rowCount() : 0;
    }
    std::vector<alarms::AlarmRecord> recordFile() {
        return alarms::LoadRecords(alarms::RecordFilePath(main->Session.UserDir, QDate::currentDate()));
    }
    // Moves the price and waits until the profit bar has revalued the position.
    void moveTo(double price) {
        sim->movePrice(inst->code, price);
        const double floating = (price - inst->preSettle - inst->tick) * inst->multiplier;
        ASSERT_TRUE(WaitFor([&] { return wiring->Profit().Calculator().Value(profit::HoldFloatPL) == floating; }, 10000));
        QCoreApplication::processEvents();  // the announcement is queued behind the check
    }

    counter::SimulatedCounter* sim = nullptr;
    const counter::Instrument* inst = nullptr;
    CountingSoundOut* sound = nullptr;
    std::unique_ptr<MessageBoxCloser> boxes;
};

TEST_F(AlarmWindow, PriceAcrossTheLineGivesOneRecordAndOneSoundAndReArms) {
    inst = buyOneLot();
    ASSERT_NE(inst, nullptr);
    const double line = -3 * inst->tick * inst->multiplier;
    ASSERT_NO_FATAL_FAILURE(addAlarm(QStringLiteral("浮亏|三跳"), "持仓浮动盈亏", "<", line));
    const IniFile ini(main->Session.UserDir + QStringLiteral("/alarm.ini"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("common"), QStringLiteral("count"), -1), 1);
    EXPECT_EQ(alarms::LoadAlarms(ini.path()).items.at(0).name, QStringLiteral("浮亏|三跳"));

    // Above the line: nothing.
    ASSERT_NO_FATAL_FAILURE(moveTo(inst->preSettle + 2 * inst->tick));
    EXPECT_EQ(recordLines(), 0);

    // Across it, and further: one line, one sound, in the day's file.
    ASSERT_NO_FATAL_FAILURE(moveTo(inst->preSettle - 5 * inst->tick));
    ASSERT_TRUE(WaitFor([&] { return recordLines() == 1; }, 5000));
    ASSERT_NO_FATAL_FAILURE(moveTo(inst->preSettle - 8 * inst->tick));
    wiring->Sessions().Trader().QryTradingaccount();  // a fund answer is checked too
    ASSERT_TRUE(WaitFor([&] { return double(store.Fund().HoldProfit_F) == -9 * inst->tick * inst->multiplier; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(recordLines(), 1);
    EXPECT_EQ(sound->played.size(), 1);
    ASSERT_EQ(recordFile().size(), 1u);
    const alarms::AlarmRecord first = recordFile().front();
    EXPECT_EQ(first.name, QStringLiteral("浮亏|三跳"));
    EXPECT_EQ(first.typeText, QStringLiteral("持仓浮动盈亏"));
    EXPECT_EQ(first.conditionText, QStringLiteral("<"));
    EXPECT_EQ(first.value.toDouble(), -6 * inst->tick * inst->multiplier);

    // Back above the line re-arms it; across again fires again, newest first.
    ASSERT_NO_FATAL_FAILURE(moveTo(inst->preSettle + 4 * inst->tick));
    ASSERT_NO_FATAL_FAILURE(moveTo(inst->preSettle - 4 * inst->tick));
    ASSERT_TRUE(WaitFor([&] { return recordLines() == 2; }, 5000));
    EXPECT_EQ(sound->played.size(), 2);
    ASSERT_EQ(recordFile().size(), 2u);
    EXPECT_EQ(recordFile().front().value.toDouble(), -5 * inst->tick * inst->multiplier);
    EXPECT_FALSE(wiring->Alarms().RecordWindow()->isVisible());  // announced by sound
    wiring->Alarms().mniAlarmQueryClick();
    snapshot(*wiring->Alarms().RecordWindow(), "alarm-records.png");
    EXPECT_TRUE(boxes->texts.isEmpty()) << boxes->texts.join(u',').toStdString();
}

// A fund answer the counter computed before the last quote push carries the
// position profits of the price before it. Held back by the counter until
// the push has been valued, it neither re-arms an alarm that push fired (so
// the next quote beyond the line fires nothing) nor, once the price is back,
// fires it again from the old price.
TEST_F(AlarmWindow, FundAnswersOlderThanTheQuotesNeitherReArmNorFireAgain) {
    inst = buyOneLot();
    ASSERT_NE(inst, nullptr);
    const double line = -3 * inst->tick * inst->multiplier;
    ASSERT_NO_FATAL_FAILURE(addAlarm(QStringLiteral("浮亏三跳"), "持仓浮动盈亏", "<", line));
    // Shared with the listener, which the wiring keeps until the window closes.
    auto answers = std::make_shared<int>(0);
    wiring->Grids().AddEventListener([answers](session::WindowEvent e, const QByteArray&) {
        if (e == session::WindowEvent::FundRecord) ++*answers;
    });
    const int& fundAnswers = *answers;
    const double ticksWorth = inst->tick * inst->multiplier;
    ASSERT_NO_FATAL_FAILURE(moveTo(inst->preSettle + 2 * inst->tick));
    // Every answer asked for so far is in before the counter starts holding.
    wiring->Sessions().Trader().QryTradingaccount();
    ASSERT_TRUE(WaitFor([&] { return double(store.Fund().HoldProfit_F) == ticksWorth; }, 10000));

    // A fund answer computed above the line, held while the price crosses it.
    auto answerHeldAcross = [&](double price) {
        sim->faults().holdAnswersOf(FID::FuncTradingaccountQry);
        wiring->Sessions().Trader().QryTradingaccount();
        ASSERT_TRUE(WaitFor([&] { return sim->faults().heldAnswerCount() > 0; }, 10000));
        ASSERT_NO_FATAL_FAILURE(moveTo(price));
        const int before = fundAnswers;
        const int released = sim->trading().releaseHeldAnswers();  // a record per currency
        ASSERT_GT(released, 0);
        ASSERT_TRUE(WaitFor([&] { return fundAnswers >= before + released; }, 10000));
        QCoreApplication::processEvents();
    };
    ASSERT_NO_FATAL_FAILURE(answerHeldAcross(inst->preSettle - 5 * inst->tick));
    EXPECT_EQ(double(store.Fund().HoldProfit_F), ticksWorth);  // the old price's profit
    EXPECT_EQ(recordLines(), 1);
    // Further beyond the line: still the one record.
    ASSERT_NO_FATAL_FAILURE(moveTo(inst->preSettle - 8 * inst->tick));
    EXPECT_EQ(recordLines(), 1);
    EXPECT_EQ(sound->played.size(), 1);

    // Held below the line while the price comes back: the old answer fires nothing.
    ASSERT_NO_FATAL_FAILURE(answerHeldAcross(inst->preSettle + 4 * inst->tick));
    EXPECT_EQ(double(store.Fund().HoldProfit_F), -9 * ticksWorth);
    EXPECT_EQ(recordLines(), 1);
    EXPECT_EQ(sound->played.size(), 1);

    // The price across the line again: the second record.
    ASSERT_NO_FATAL_FAILURE(moveTo(inst->preSettle - 4 * inst->tick));
    ASSERT_TRUE(WaitFor([&] { return recordLines() == 2; }, 5000));
    EXPECT_EQ(sound->played.size(), 2);
    EXPECT_EQ(recordFile().front().value.toDouble(), -5 * ticksWorth);
    EXPECT_TRUE(boxes->texts.isEmpty()) << boxes->texts.join(u',').toStdString();
}

TEST_F(AlarmWindow, ChecksFromAnotherThreadAnnounceOnTheGuiThread) {
    alarms::AlarmSettings s;
    s.enable = true;
    s.hintType = 1;  // the record window
    s.items = {{QStringLiteral("权益"), alarms::CurrentEquity, alarms::GreaterOrEqual, 1, 0}};
    wiring->Alarms().Manager().SetSettings(s);
    QThread* announcedOn = nullptr;
    std::thread worker([&] { wiring->Alarms().Manager().CheckFundText(QStringLiteral("0|0|0|0|1,000,000.00|0|0|0|0|0|0|")); });
    worker.join();
    EXPECT_EQ(wiring->Alarms().RecordWindow(), nullptr);  // nothing was made on the worker
    ASSERT_TRUE(WaitFor([&] { return recordLines() == 1; }, 5000));
    announcedOn = wiring->Alarms().RecordWindow()->thread();
    EXPECT_EQ(announcedOn, QThread::currentThread());
    EXPECT_TRUE(wiring->Alarms().RecordWindow()->isVisible());
    EXPECT_TRUE(sound->played.isEmpty());
}

TEST_F(AlarmWindow, DeletingTheOnlyAlarmSavesCountZero) {
    ASSERT_NO_FATAL_FAILURE(addAlarm(QStringLiteral("甲"), "当前权益", ">", 1));
    wiring->Alarms().ExecSettings = [&](alarms::ui::TfrmAlarm& w) {
        w.Ask = [](const QString&, const QString&) { return true; };
        w.grdAlarm->setCurrentCell(0, 0);
        w.btnDelete->click();
        w.btnOk->click();
        return w.result() == QDialog::Accepted;
    };
    main->findChild<QAction*>(QStringLiteral("mniAlarmSet"))->trigger();
    const IniFile ini(main->Session.UserDir + QStringLiteral("/alarm.ini"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("common"), QStringLiteral("count"), -1), 0);
    EXPECT_FALSE(ini.valueExists(QStringLiteral("alarm"), QStringLiteral("item0")));
    EXPECT_TRUE(wiring->Alarms().Manager().Settings().items.empty());
}

}  // namespace
}  // namespace pravex::test
