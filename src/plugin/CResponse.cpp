/*
 * Queues answer nodes under one mutex and delivers them on a worker thread that starts in the
 * constructor. Execute sleeps on wake_ until work arrives, sets busy_ for each delivery and
 * signals idle_ afterwards, which is what Drain waits on. Stop sets terminated_, drops queued
 * nodes and joins the worker.
 */
#include "plugin/CResponse.h"

#include "logsys/AppLog.h"

namespace pravex::plugin {

CResponse::CResponse(std::function<void(const AnswerNode&)> deliver)
    : deliver_(std::move(deliver)), thread_([this] { Execute(); }) {}

CResponse::~CResponse() { Stop(); }

void CResponse::AddBuffer(AnswerNode node) {
    logsys::guarded("CResponseMain", "AddBuffer", [&] {
        {
            std::lock_guard l(mutex_);
            if (terminated_) return;
            queue_.push_back(std::move(node));
        }
        wake_.notify_one();
    });
}

void CResponse::Stop() {
    {
        std::lock_guard l(mutex_);
        terminated_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // The join is skipped when Stop runs on the worker itself, for example from inside deliver_,
    // because a thread cannot join itself.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    idle_.notify_all();
}

bool CResponse::Running() const {
    std::lock_guard l(mutex_);
    return !terminated_;
}

void CResponse::Drain() {
    std::unique_lock l(mutex_);
    idle_.wait(l, [&] { return terminated_ || (queue_.empty() && !busy_); });
}

void CResponse::Execute() {
    for (;;) {
        AnswerNode node;
        {
            std::unique_lock l(mutex_);
            wake_.wait(l, [&] { return terminated_ || !queue_.empty(); });
            if (terminated_) return;
            node = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
        }
        logsys::guarded("CResponse", "DealNode", [&] { deliver_(node); });
        {
            std::lock_guard l(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

}  // namespace pravex::plugin
