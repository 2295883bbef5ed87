#pragma once
// The after-login chain: a fixed list of numbered steps run one after the
// other on the GUI thread. A step either continues at once or waits for an
// answer that calls Continue(). Every waiting step is guarded by a watchdog:
// an answer that never comes, or a step that throws, is reported to the
// owner, which decides whether the chain goes on or the login ends, so the
// user is never left behind an endless waiting window.
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <vector>

namespace pravex::login {

// The step codes in their order.
const std::vector<int>& DefaultAfterLoginSteps();

enum class StepOutcome { Continue, Wait };
enum class StepFailureAction { Continue, EndLogin };

class IAfterLoginSteps {
public:
    virtual ~IAfterLoginSteps() = default;
    // Runs one step; may throw (the chain reports it).
    virtual StepOutcome RunStep(int code) = 0;
    // A step failed (`text` says why) or its answer did not come in time.
    virtual StepFailureAction StepFailed(int code, const QString& text, bool timedOut) = 0;
    virtual void ChainFinished() {}
    virtual void LoginEnded(int code) {}  // after EndLogin
};

class AfterLoginChain final : public QObject {
    Q_OBJECT
public:
    explicit AfterLoginChain(IAfterLoginSteps& steps, int watchdogMs = 30000, QObject* parent = nullptr);

    // Loads the step list and posts the first step.
    void Start(std::vector<int> codes = DefaultAfterLoginSteps());
    // The handler of the after-login message: runs the next step.
    void ProcAfterLoginDo();
    // Posts the next step (the continuation of a waiting step). A
    // continuation for a step that is no longer current is ignored.
    void Continue(int code);
    // A waiting step failed outside the chain (its answer's handler says
    // why); the owner decides as for a step that threw. Ignored for a step
    // that is no longer current.
    void Fail(int code, const QString& text);
    void PostNext();

    enum class State { Idle, Running, Waiting, Finished, Ended };
    State state() const { return state_; }
    int CurrentStep() const { return current_; }
    const std::deque<int>& Remaining() const { return steps_; }
    const std::vector<int>& Done() const { return done_; }

private:
    void fail(int code, const QString& text, bool timedOut);

    IAfterLoginSteps& handler_;
    std::deque<int> steps_;
    std::vector<int> done_;
    int current_ = 0;
    State state_ = State::Idle;
    QTimer watchdog_;
};

}  // namespace pravex::login
