#pragma once
// Faults the control interface arms for the fronts: refuse the next request
// of a function id, delay answers, hold the answers of a function id until
// released, duplicate or reorder pushes, copy pushes to another account, fail
// a commit. Thread-safe.
#include <QHash>
#include <QSet>
#include <QString>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "net/Frame.h"
#include "net/FrameServer.h"

namespace pravex::counter {

class FaultPlan {
public:
    // The next request of `functionId` is refused with `error` (queued per id).
    void refuseNext(int functionId, int error);
    // Error to answer with for this request, 0 when none is armed.
    int takeRefusal(int functionId);

    void setAnswerDelayMs(int ms);
    int answerDelayMs() const;

    // The answers of `functionId` are kept, computed as of their request,
    // until releaseAnswers(); the answers of other functions go on past them.
    void holdAnswersOf(int functionId);
    // True when the answer frame was kept.
    bool keepAnswer(net::ConnectionId id, const net::Frame& frame);
    int heldAnswerCount() const;
    // Ends every hold; the kept answers, in the order they were computed.
    std::vector<std::pair<net::ConnectionId, net::Frame>> releaseAnswers();

    // The next `n` pushes go out twice.
    void duplicateNextPushes(int n);
    bool takeDuplicate();
    // The next push is held back and sent after the one that follows it.
    void reorderNextPush();
    bool takeReorder();

    // The next group commit of the trading front fails (rolled back).
    void failNextCommit();
    bool takeCommitFailure();

    // The next `n` pushes of `from` are also sent to the sessions of `to`.
    void copyPushes(const QString& from, const QString& to, int n);
    QString takeCopyTarget(const QString& from);

private:
    mutable std::mutex mu_;
    QHash<int, std::deque<int>> refusals_;
    int delayMs_ = 0;
    QSet<int> holdFunctions_;
    std::vector<std::pair<net::ConnectionId, net::Frame>> held_;
    int duplicates_ = 0;
    bool reorder_ = false;
    bool failCommit_ = false;
    struct Copy {
        QString to;
        int left = 0;
    };
    QHash<QString, Copy> copies_;
};

}  // namespace pravex::counter
