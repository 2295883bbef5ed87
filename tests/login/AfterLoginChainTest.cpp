/*
 * Drives AfterLoginChain with scripted fake steps to check step order, waiting for answers, the
 * watchdog and failure handling. FakeSteps records every step code it runs and returns a set
 * outcome, Continue by default. It throws for chosen codes. It records each failure with a flag
 * for a time-out and answers with a set action. The chain moves on through the event loop, so the
 * tests poll with WaitFor or processEvents before they check.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "login/LoginFakes.h"
#include "session/login/AfterLoginChain.h"

using namespace pravex::login;
using pravex::login::test::WaitFor;

namespace {

class FakeSteps : public IAfterLoginSteps {
public:
    std::vector<int> ran;
    std::map<int, StepOutcome> outcome;  // default: continue
    // Step codes whose RunStep throws; the chain must report them through StepFailed with timedOut
    // false.
    std::set<int> throwing;
    StepFailureAction onFailure = StepFailureAction::Continue;
    std::vector<std::pair<int, bool>> failures;  // code, timed out
    // Counts of ChainFinished and LoginEnded calls; the tests expect each to happen at most once.
    int finished = 0, ended = 0;

    StepOutcome RunStep(int code) override {
        ran.push_back(code);
        if (throwing.count(code)) throw std::runtime_error("folder");
        auto it = outcome.find(code);
        return it == outcome.end() ? StepOutcome::Continue : it->second;
    }
    StepFailureAction StepFailed(int code, const QString&, bool timedOut) override {
        failures.emplace_back(code, timedOut);
        return onFailure;
    }
    void ChainFinished() override { ++finished; }
    void LoginEnded(int) override { ++ended; }
};

}  // namespace

TEST(AfterLoginChain, RunsEveryStepInOrderOnce) {
    FakeSteps steps;
    // The second argument limits how long a waiting step may stay silent; the watchdog test sets
    // it to 20 so it trips quickly.
    AfterLoginChain chain(steps, 1000);
    chain.Start();
    ASSERT_TRUE(WaitFor([&] { return steps.finished == 1; }));
    // Start without a list runs DefaultAfterLoginSteps, whose first code is 105 and last is
    // 338417.
    EXPECT_EQ(steps.ran, DefaultAfterLoginSteps());
    EXPECT_EQ(steps.ran.front(), 105);
    EXPECT_EQ(steps.ran.back(), 338417);
    // A further message after the last step only ends again, quietly.
    chain.ProcAfterLoginDo();
    EXPECT_EQ(steps.finished, 1);
    EXPECT_EQ(steps.ran.size(), DefaultAfterLoginSteps().size());
}

TEST(AfterLoginChain, WaitingStepGoesOnOnlyWithItsOwnAnswer) {
    FakeSteps steps;
    steps.outcome[1500] = StepOutcome::Wait;
    AfterLoginChain chain(steps, 60000);
    chain.Start({100, 1500, 330851});
    ASSERT_TRUE(WaitFor([&] { return chain.state() == AfterLoginChain::State::Waiting; }));
    EXPECT_EQ(steps.ran, (std::vector<int>{100, 1500}));
    // A continuation for a step other than the current one is ignored, so the chain stays Waiting.
    chain.Continue(100);  // stale continuation
    QCoreApplication::processEvents();
    EXPECT_EQ(chain.state(), AfterLoginChain::State::Waiting);
    chain.Continue(1500);
    ASSERT_TRUE(WaitFor([&] { return steps.finished == 1; }));
    EXPECT_EQ(steps.ran, (std::vector<int>{100, 1500, 330851}));
    EXPECT_TRUE(steps.failures.empty());
}

TEST(AfterLoginChain, WatchdogReportsSilentStepAndContinues) {
    FakeSteps steps;
    steps.outcome[1500] = StepOutcome::Wait;
    // Nothing ever answers 1500, so the watchdog reports it as timed out. Because onFailure is
    // Continue, step 103 still runs.
    AfterLoginChain chain(steps, 20);
    chain.Start({1500, 103});
    ASSERT_TRUE(WaitFor([&] { return steps.finished == 1; }));
    ASSERT_EQ(steps.failures.size(), 1u);
    EXPECT_EQ(steps.failures[0], std::make_pair(1500, true));
    EXPECT_EQ(steps.ran, (std::vector<int>{1500, 103}));
    // The late answer changes nothing.
    chain.Continue(1500);
    QCoreApplication::processEvents();
    EXPECT_EQ(steps.finished, 1);
}

TEST(AfterLoginChain, FailingStepCanEndTheLoginCleanly) {
    FakeSteps steps;
    steps.throwing.insert(100);
    steps.onFailure = StepFailureAction::EndLogin;
    AfterLoginChain chain(steps, 1000);
    // Step 100 throws and the answer is EndLogin, so LoginEnded is called once, 1500 never runs,
    // no steps remain and ChainFinished is never called. A later ProcAfterLoginDo does nothing.
    chain.Start({105, 100, 1500});
    ASSERT_TRUE(WaitFor([&] { return steps.ended == 1; }));
    EXPECT_EQ(chain.state(), AfterLoginChain::State::Ended);
    EXPECT_EQ(steps.failures, (std::vector<std::pair<int, bool>>{{100, false}}));
    EXPECT_TRUE(chain.Remaining().empty());
    chain.ProcAfterLoginDo();
    EXPECT_EQ(steps.ran, (std::vector<int>{105, 100}));
    EXPECT_EQ(steps.finished, 0);
}
