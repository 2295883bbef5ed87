#pragma once
// The order log written through the logging library (MyEntrust_YYYYMMDD.log).

#include "base/Gbk.h"
#include "orders/OrderPorts.h"
#include "vendor/LogSysApi.h"

namespace pravex::orders {

class LogSysOrderLog final : public IOrderLog {
public:
    explicit LogSysOrderLog(LogSysPtr log) : log_(std::move(log)) {}
    void write(int level, const QString& text) override {
        if (!log_) return;
        log_->WriteLog(toGbk(text).constData(), level);
    }

private:
    LogSysPtr log_;
};

}  // namespace pravex::orders
