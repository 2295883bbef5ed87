#pragma once
// The plug-in host's delivery worker: counter answers are copied on the
// network thread that has them (AddBuffer only copies and queues, so that
// thread never waits for a plug-in) and delivered on this one thread in
// arrival order. The worker sleeps while the queue is empty.
//
// AddBuffer: any thread. Stop: the owner's thread; it ends the thread and
// drops what was not delivered. The deliver function runs on the worker.
#include <QByteArray>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "vendor/KestrinCommon.h"

namespace pravex::plugin {

// One answer waiting for delivery: private copies of the record and of the
// answer information, freed after delivery.
struct AnswerNode {
    std::int32_t functionId = 0;
    QByteArray record;  // empty when the answer had no record
    TRspInfo info{};
    std::int32_t requestId = 0;
    bool isLast = true;
};

class CResponse {
public:
    explicit CResponse(std::function<void(const AnswerNode&)> deliver);
    ~CResponse();  // Stop()
    CResponse(const CResponse&) = delete;
    CResponse& operator=(const CResponse&) = delete;

    void AddBuffer(AnswerNode node);
    void Stop();
    bool Running() const;
    // Blocks until every queued node was delivered (tests and shutdown).
    void Drain();

private:
    void Execute();

    std::function<void(const AnswerNode&)> deliver_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<AnswerNode> queue_;
    bool busy_ = false;
    bool terminated_ = false;
    std::thread thread_;
};

}  // namespace pravex::plugin
