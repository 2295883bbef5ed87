#pragma once
// Faults the control interface arms for the fronts: refuse the next request
// of a function id, delay answers, duplicate or reorder pushes, copy pushes
// to another account. Thread-safe.
#include <QHash>
#include <QString>
#include <deque>
#include <mutex>

namespace pravex::counter {

class FaultPlan {
public:
    // The next request of `functionId` is refused with `error` (queued per id).
    void refuseNext(int functionId, int error);
    // Error to answer with for this request, 0 when none is armed.
    int takeRefusal(int functionId);

    void setAnswerDelayMs(int ms);
    int answerDelayMs() const;

    // The next `n` pushes go out twice.
    void duplicateNextPushes(int n);
    bool takeDuplicate();
    // The next push is held back and sent after the one that follows it.
    void reorderNextPush();
    bool takeReorder();

    // The next `n` pushes of `from` are also sent to the sessions of `to`.
    void copyPushes(const QString& from, const QString& to, int n);
    QString takeCopyTarget(const QString& from);

private:
    mutable std::mutex mu_;
    QHash<int, std::deque<int>> refusals_;
    int delayMs_ = 0;
    int duplicates_ = 0;
    bool reorder_ = false;
    struct Copy {
        QString to;
        int left = 0;
    };
    QHash<QString, Copy> copies_;
};

}  // namespace pravex::counter
