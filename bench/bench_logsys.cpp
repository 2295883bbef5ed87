// bench-libs: pravex_logsys pravex_base
// Cost of one log line: a plain event line, a line that goes through the
// password masking, and concurrent writers on one log.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>

#include "base/Clock.h"
#include "logsys/FileLogSys.h"
#include "logsys/Redactor.h"

namespace {

using namespace pravex;

// One log file in a temporary directory, opened once, with one secret registered for masking. The
// destructor releases the log at static destruction.
struct Shared {
    QTemporaryDir dir;
    logsys::FileLogSys* log = nullptr;
    Shared() {
        log = logsys::FileLogSys::open(dir.path() + "/Log/App20260105.log", SystemClock::instance());
        logsys::addSecret("Secr3tPw");
    }
    ~Shared() { log->Release(); }
};

// Function-local static: the first caller builds it (thread-safe since C++11), and every thread of
// the threaded benchmark then writes to the same log.
Shared& shared() {
    static Shared s;
    return s;
}

void BM_WriteLogEvent(benchmark::State& state) {
    ILogSys* log = shared().log;
    const std::string text = "[ProcAfterLoginDo]开始执行-->338302 查询持仓明细";
    for (auto _ : state) log->WriteLog(text.c_str(), 1, 1, 0, 0);
    state.SetItemsProcessed(state.iterations());
}
// 1, 2 and 4 threads with real time, so items per second shows how throughput holds up with
// concurrent writers.
BENCHMARK(BM_WriteLogEvent)->Threads(1)->Threads(2)->Threads(4)->UseRealTime();

void BM_WriteLogWithSecrets(benchmark::State& state) {
    ILogSys* log = shared().log;
    // Holds the registered secret twice, so the masking path has work to do.
    const std::string text = "login account=80012345 password=Secr3tPw site=2 密码：Secr3tPw";
    for (auto _ : state) log->WriteLog(text.c_str(), 1, 1, 0, 0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteLogWithSecrets);

void BM_RedactOnly(benchmark::State& state) {
    const std::string text = "09:30:00 123 ->委托撤单，委托号：12345 合约 ag2602 买入 开仓 价格 5120 数量 3";
    for (auto _ : state) {
        // Copied in each iteration so every pass starts from the same text. The copy is part of
        // the figure.
        std::string line = text;
        logsys::redact(line);
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_RedactOnly);

}  // namespace

BENCHMARK_MAIN();
