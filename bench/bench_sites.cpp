// bench-libs: pravex_sites pravex_loginsvr
// Login-server answers: parsing, the payload codec, and a whole exchange over
// loopback (connect, request, answer, parse) against the simulated server.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>

#include "base/Gbk.h"
#include "base/TextScrambler.h"
#include "counter/loginsvr/LoginServer.h"
#include "session/sites/CLoginSvrMode.h"
#include "sitewire/LoginSvrAnswer.h"
#include "sitewire/LoginSvrWire.h"

using namespace pravex;
using namespace pravex::sites;

namespace {

LoginSvrSiteInfo sample(int layout) {
    LoginSvrSiteInfo s;
    s.Layout = layout;
    s.Trade = {QStringLiteral("交易"), QStringLiteral("127.0.0.1"), 41205, QStringLiteral("ssl"), QStringLiteral("ca.pem"),
               {}, {}, QStringLiteral("gergmssl"), {}, 0, {}};
    s.Md = {QStringLiteral("行情"), QStringLiteral("127.0.0.1"), 41213, {}, {}, {}, {}, {}, {}, 0, {}};
    s.MoveHint = QStringLiteral("欢迎使用网上交易系统，请注意交易风险。");
    s.VersionInfo = QStringLiteral("1;1.0.0.9");
    s.RequiredFiles = QStringLiteral("a.dll&1.0|b.dll&2.0|c.dll&3.0");
    return s;
}

// The answer text is formatted once outside the loop, so each iteration times parseLoginSvrAnswer
// alone; DoNotOptimize keeps the parsed result from being dropped.
void BM_ParseAnswer(benchmark::State& state) {
    const QString text = formatLoginSvrAnswer(sample(int(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(parseLoginSvrAnswer(text));
}
BENCHMARK(BM_ParseAnswer)->Arg(1)->Arg(2);

// Times only the decode of a payload encoded once from the layout-1 answer with the same
// scrambler; payload_bytes reports the encoded size.
void BM_DecodePayload(benchmark::State& state) {
    const TextScrambler s;
    const QByteArray payload = encodeAnswerPayload(formatLoginSvrAnswer(sample(1)), s);
    for (auto _ : state) benchmark::DoNotOptimize(decodeAnswerPayload(payload, s));
    state.counters["payload_bytes"] = double(payload.size());
}
BENCHMARK(BM_DecodePayload);

// One exchange per iteration; the server answers each connection.
class Waiter final : public ILoginSvrEvents {
public:
    // Assigned after construction, because the mode takes this Waiter in its constructor; the
    // callbacks use it unchecked, so it must be set before the first connect.
    CLoginSvrMode* mode = nullptr;
    // Built once and sent unchanged on every connect.
    QByteArray request;
    // Sends the query as soon as the connection is up, so one ConnectLoginSvr drives the whole
    // exchange.
    void OnLoginSvrConnect() override { mode->SynQryLoginSvrInfo(request); }
    void OnLoginSvrDisconnect(int) override { done(false); }
    // Counts as success only when the unscrambled, GBK-decoded text parses as a Site answer.
    void OnLoginSvrReceived(const QByteArray& text) override {
        done(parseLoginSvrAnswer(fromGbk(TextScrambler().decodeBytes(text))).kind == LoginSvrAnswer::Site);
    }
    // Blocks the benchmark thread until a callback calls done(), then clears finished_ so the next
    // iteration waits for a fresh result; the predicate also covers a done() that ran before the
    // wait began.
    bool wait() {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return finished_; });
        finished_ = false;
        return ok_;
    }

private:
    // The callbacks may run on another thread, hence the mutex around both flags.
    void done(bool ok) {
        std::lock_guard lock(m_);
        ok_ = ok;
        finished_ = true;
        cv_.notify_all();
    }
    std::mutex m_;
    std::condition_variable cv_;
    bool finished_ = false, ok_ = false;
};

// Each iteration times connect, request, the server's answer and the parse together.
void BM_LoopbackExchange(benchmark::State& state) {
    loginsvr::LoginServer server;
    QString error;
    // Port 0 lets the system choose a free port, read back later through server.port().
    if (!server.start(QStringLiteral("127.0.0.1"), 0, &error)) {
        state.SkipWithError("server did not start");
        return;
    }
    loginsvr::LoginServerConfig c;
    c.site = sample(1);
    server.setConfig(c);
    Waiter w;
    CLoginSvrMode mode(&w);
    w.mode = &mode;
    w.request = TextScrambler().encodeBytes(buildLoginSvrRequestText(QStringLiteral("0123456789AB"),
                                                                     QStringLiteral("8001"), QStringLiteral("1.0.0.1")));
    mode.SetServer(QStringLiteral("127.0.0.1"), server.port());
    for (auto _ : state) {
        // Closes any earlier connection so every iteration starts from the same state.
        mode.Stop();
        mode.ConnectLoginSvr();
        // A failed exchange marks the run as errored, and the loop goes on.
        if (!w.wait()) state.SkipWithError("exchange failed");
    }
    mode.Stop();
    server.stop();
}
BENCHMARK(BM_LoopbackExchange)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
