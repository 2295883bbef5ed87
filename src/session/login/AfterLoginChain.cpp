/*
 * Runs a queue of integer step codes one at a time through the handler, posting each step as a
 * queued call so it runs on a later event-loop turn. Start loads the queue, ProcAfterLoginDo pops
 * and runs one step, and the step's outcome either posts the next step or parks the chain in
 * Waiting with the single-shot watchdog armed. Continue or Fail for the current code resumes or
 * reports a waiting step, and the watchdog reports it as timed out. Every failure goes through
 * fail, where the handler's answer decides between going on and ending the chain.
 */
#include "session/login/AfterLoginChain.h"

#include "logsys/AppLog.h"

namespace pravex::login {

const std::vector<int>& DefaultAfterLoginSteps() {
    static const std::vector<int> steps{105,    104,    100,    1500, 330851, 103,  338302, 338303, 338301, 338300,
                                        1528,   1532,   1535,   338401, 338400, 250096, 331100, 338329, 338417};
    return steps;
}

AfterLoginChain::AfterLoginChain(IAfterLoginSteps& steps, int watchdogMs, QObject* parent)
    : QObject(parent), handler_(steps) {
    watchdog_.setSingleShot(true);
    watchdog_.setInterval(watchdogMs);
    // A timeout that fires after Continue or Fail has already moved the chain out of Waiting is
    // ignored.
    connect(&watchdog_, &QTimer::timeout, this, [this] {
        if (state_ == State::Waiting) fail(current_, QStringLiteral("no answer"), true);
    });
}

void AfterLoginChain::Start(std::vector<int> codes) {
    steps_.assign(codes.begin(), codes.end());
    done_.clear();
    current_ = 0;
    state_ = State::Running;
    PostNext();
}

void AfterLoginChain::PostNext() {
    QMetaObject::invokeMethod(this, [this] { ProcAfterLoginDo(); }, Qt::QueuedConnection);
}

void AfterLoginChain::Continue(int code) {
    // Only the step currently waiting can be resumed; a late or duplicate answer carrying an
    // earlier code returns without effect.
    if (state_ != State::Waiting || code != current_) return;
    watchdog_.stop();
    state_ = State::Running;
    PostNext();
}

void AfterLoginChain::Fail(int code, const QString& text) {
    if (state_ != State::Waiting || code != current_) return;
    fail(code, text, false);
}

void AfterLoginChain::ProcAfterLoginDo() {
    // Ended is final: a queued call posted before the chain ended does nothing.
    if (state_ == State::Ended) return;
    if (steps_.empty()) {
        logsys::logLine("[ProcAfterLoginDo]结束...", 1);
        // Guards against ChainFinished running twice if another queued call reaches the empty
        // queue.
        if (state_ != State::Finished) {
            state_ = State::Finished;
            watchdog_.stop();
            handler_.ChainFinished();
        }
        return;
    }
    current_ = steps_.front();
    steps_.pop_front();
    logsys::logLine(QStringLiteral("[ProcAfterLoginDo]开始执行-->%1").arg(current_).toUtf8().constData(), 1);
    state_ = State::Running;
    StepOutcome outcome;
    try {
        outcome = handler_.RunStep(current_);
    } catch (const std::exception& e) {
        logsys::logException(e, "TfrmMain", QStringLiteral("ProcAfterLoginDo%1").arg(current_).toUtf8().constData());
        fail(current_, QString::fromLocal8Bit(e.what()), false);
        return;
    }
    // Only steps that returned without throwing are recorded, including a step that is now
    // waiting.
    done_.push_back(current_);
    if (outcome == StepOutcome::Continue) {
        PostNext();
    } else {
        state_ = State::Waiting;
        watchdog_.start();
    }
}

void AfterLoginChain::fail(int code, const QString& text, bool timedOut) {
    watchdog_.stop();
    logsys::logLine(QStringLiteral("[ProcAfterLoginDo]%1 %2: %3")
                        .arg(code)
                        .arg(timedOut ? QStringLiteral("超时") : QStringLiteral("失败"), text)
                        .toUtf8()
                        .constData(),
                    3);
    // If StepFailed throws, this default stands, so a failing handler ends the login.
    StepFailureAction action = StepFailureAction::EndLogin;
    try {
        action = handler_.StepFailed(code, text, timedOut);
    } catch (const std::exception& e) {
        logsys::logException(e, "AfterLoginChain", "StepFailed");
    }
    if (action == StepFailureAction::Continue) {
        state_ = State::Running;
        PostNext();
        return;
    }
    state_ = State::Ended;
    // Emptying the queue together with Ended keeps any call already posted from running more
    // steps.
    steps_.clear();
    handler_.LoginEnded(code);
}

}  // namespace pravex::login
