// bench-libs: pravex_net
// Transport figures over 127.0.0.1: request/answer round trip, pushes per
// second through one connection, and raw decoder throughput.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "net/ClientConnection.h"
#include "net/FrameDecoder.h"
#include "net/FrameServer.h"

using namespace pravex::net;

namespace {

// Server handler that answers every frame with a frame carrying the same record. onAccepted stores
// the client id and wakes Pair's constructor.
class Echo : public ServerHandler {
public:
    Echo() : server(this) {}
    void onFrame(ConnectionId id, Frame& f) override {
        server.send(id, Frame::answerTo(f, f.record.constData(), std::size_t(f.record.size()), AnswerInfo{}, true));
    }
    void onAccepted(ConnectionId id, const std::string&) override {
        std::lock_guard lock(m);
        client = id;
        cv.notify_all();
    }
    FrameServer server;
    std::mutex m;
    std::condition_variable cv;
    ConnectionId client = 0;
};

// Client handler that counts received frames. waitFor blocks until the count reaches n.
class Counter : public ClientHandler {
public:
    void onConnected() override {
        std::lock_guard lock(m);
        connected = true;
        cv.notify_all();
    }
    void onFrame(Frame&) override {
        std::lock_guard lock(m);
        ++frames;
        cv.notify_all();
    }
    void onDisconnected(int, const std::string&) override {}
    void waitFor(std::int64_t n) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return frames >= n; });
    }
    std::mutex m;
    std::condition_variable cv;
    bool connected = false;
    std::int64_t frames = 0;
};

// Members are built in declaration order, so counter exists before conn takes its address. The
// constructor returns only after both the client and the server have seen the connection, so
// echo.client is valid for pushes.
struct Pair {
    Echo echo;
    Counter counter;
    ClientConnection conn{&counter};
    Pair() {
        std::string error;
        echo.server.start({}, error);
        ClientSettings settings;
        // The server is started with default settings, and its actual port is read back for the
        // client's address.
        settings.address = "127.0.0.1:" + std::to_string(echo.server.port());
        conn.start(settings);
        std::unique_lock lock(counter.m);
        counter.cv.wait(lock, [&] { return counter.connected; });
        lock.unlock();
        std::unique_lock l2(echo.m);
        echo.cv.wait(l2, [&] { return echo.client != 0; });
    }
};

void BM_RoundTrip(benchmark::State& state) {
    Pair p;
    const std::string record(std::size_t(state.range(0)), 'r');
    std::int64_t n = 0;
    for (auto _ : state) {
        // n doubles as the request id. waitFor(++n) keeps exactly one request in flight, so each
        // iteration is one full round trip.
        p.conn.send(Frame::request(338301, int(n), record.data(), record.size()));
        p.counter.waitFor(++n);
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_RoundTrip)->Arg(664)->Arg(8192)->UseRealTime();

void BM_PushesPerSecond(benchmark::State& state) {
    Pair p;
    const std::string quote(std::size_t(state.range(0)), 'q');  // one quote record
    const Frame push = Frame::push(620001, quote.data(), quote.size());
    std::int64_t sent = 0;
    constexpr int kBatch = 1000;
    for (auto _ : state) {
        // Pushes go in batches of 1,000, then wait on the cumulative count. After the third
        // iteration it waits for 3,000 frames.
        for (int i = 0; i < kBatch; ++i) p.echo.server.send(p.echo.client, push);
        sent += kBatch;
        p.counter.waitFor(sent);
    }
    state.SetItemsProcessed(sent);
    state.SetBytesProcessed(sent * std::int64_t(quote.size()));
}
BENCHMARK(BM_PushesPerSecond)->Arg(400)->UseRealTime();

void BM_DecodeFrames(benchmark::State& state) {
    const std::string record(664, 'o');
    QByteArray stream;
    // A stream of 1,000 answers, with only the last flagged as final.
    for (int i = 0; i < 1000; ++i) encodeFrame(Frame::answer(338301, i, record.data(), record.size(), {}, i == 999), stream);
    for (auto _ : state) {
        // A fresh decoder each iteration, so every pass decodes the whole stream from its start.
        FrameDecoder d;
        d.feed(stream);
        int n = 0;
        while (auto f = d.next()) ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_DecodeFrames);

}  // namespace

BENCHMARK_MAIN();
