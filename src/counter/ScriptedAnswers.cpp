/*
 * Holds one scripted answer per function id in a map guarded by a single mutex. Set replaces an
 * entry, Clear removes it so that Find reports none, and Find returns a copy taken under the lock.
 */
#include "counter/ScriptedAnswers.h"

#include "vendor/FunctionIds.h"

namespace pravex::counter {

ScriptedAnswers::ScriptedAnswers() {
    using FID = FunctionId;
    // These six ids start scripted with no records, no error and no text.
    for (int fid : {FID::FuncFutuProxyOrderInsert, FID::FuncBatchOrderinsert, FID::FuncFutuProxyOrderAction,
                    FID::FuncFutuOrderAllAction, FID::FuncFutuProxyOrderQry, FID::FuncFutuOrderAllQry})
        answers_[fid] = ScriptedAnswer{};
}

void ScriptedAnswers::Set(int functionId, ScriptedAnswer answer) {
    std::lock_guard l(mutex_);
    answers_[functionId] = std::move(answer);
}

void ScriptedAnswers::Clear(int functionId) {
    std::lock_guard l(mutex_);
    answers_.erase(functionId);
}

std::optional<ScriptedAnswer> ScriptedAnswers::Find(int functionId) const {
    std::lock_guard l(mutex_);
    const auto it = answers_.find(functionId);
    if (it == answers_.end()) return std::nullopt;
    return it->second;
}

}  // namespace pravex::counter
