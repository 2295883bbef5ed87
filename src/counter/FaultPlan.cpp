/*
 * Holds the faults that the fronts consume. Each arm call sets state under one mutex, and the
 * matching take call reads it and uses it up. Refusals, duplicates, copies, the reorder and the
 * commit failure fire only as often as they were armed. Holds last until releaseAnswers.
 */
#include "counter/FaultPlan.h"

#include <utility>

namespace pravex::counter {

void FaultPlan::refuseNext(int functionId, int error) {
    std::lock_guard g(mu_);
    refusals_[functionId].push_back(error);
}

// Refusals queue per function id: two refuseNext calls on one id refuse that id's next two
// requests in arming order. A result of 0 means answer normally.
int FaultPlan::takeRefusal(int functionId) {
    std::lock_guard g(mu_);
    auto it = refusals_.find(functionId);
    if (it == refusals_.end() || it->empty())
        return 0;
    int e = it->front();
    it->pop_front();
    return e;
}

void FaultPlan::setAnswerDelayMs(int ms) {
    std::lock_guard g(mu_);
    // Negative delays count as no delay.
    delayMs_ = ms < 0 ? 0 : ms;
}

int FaultPlan::answerDelayMs() const {
    std::lock_guard g(mu_);
    return delayMs_;
}

void FaultPlan::holdAnswersOf(int functionId) {
    std::lock_guard g(mu_);
    holdFunctions_.insert(functionId);
}

// Only frames whose function id is held are kept. A true result tells the caller not to send the
// frame itself.
bool FaultPlan::keepAnswer(net::ConnectionId id, const net::Frame& frame) {
    std::lock_guard g(mu_);
    if (!holdFunctions_.contains(int(frame.functionId)))
        return false;
    held_.emplace_back(id, frame);
    return true;
}

int FaultPlan::heldAnswerCount() const {
    std::lock_guard g(mu_);
    return int(held_.size());
}

std::vector<std::pair<net::ConnectionId, net::Frame>> FaultPlan::releaseAnswers() {
    std::lock_guard g(mu_);
    // Clears the held ids together with the kept frames, so answers computed afterwards go
    // straight out.
    holdFunctions_.clear();
    return std::exchange(held_, {});
}

void FaultPlan::duplicateNextPushes(int n) {
    std::lock_guard g(mu_);
    // A negative count arms no duplicates.
    duplicates_ = n < 0 ? 0 : n;
}

bool FaultPlan::takeDuplicate() {
    std::lock_guard g(mu_);
    if (duplicates_ <= 0)
        return false;
    --duplicates_;
    return true;
}

void FaultPlan::reorderNextPush() {
    std::lock_guard g(mu_);
    reorder_ = true;
}

bool FaultPlan::takeReorder() {
    std::lock_guard g(mu_);
    bool r = reorder_;
    reorder_ = false;
    return r;
}

void FaultPlan::failNextCommit() {
    std::lock_guard g(mu_);
    failCommit_ = true;
}

bool FaultPlan::takeCommitFailure() {
    std::lock_guard g(mu_);
    return std::exchange(failCommit_, false);
}

void FaultPlan::copyPushes(const QString& from, const QString& to, int n) {
    std::lock_guard g(mu_);
    // An n of 0 or less cancels any copy armed for from. A new call replaces the target and the
    // count.
    if (n <= 0)
        copies_.remove(from);
    else
        copies_.insert(from, Copy{to, n});
}

QString FaultPlan::takeCopyTarget(const QString& from) {
    std::lock_guard g(mu_);
    auto it = copies_.find(from);
    if (it == copies_.end())
        return {};
    QString to = it->to;
    // Example: with n 2, the target is returned twice; then the entry is erased and an empty
    // string follows.
    if (--it->left <= 0)
        copies_.erase(it);
    return to;
}

}  // namespace pravex::counter
