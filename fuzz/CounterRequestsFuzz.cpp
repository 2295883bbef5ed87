// libFuzzer target: arbitrary request records, per function id, into the
// simulated counter's trading front, on a logged-in session. The first two
// bytes pick the function id among every trader function (and a few ids no
// table knows); the rest is the record. Nothing may crash, read out of
// bounds or overflow; the front listens on loopback but no client connects,
// so only the handling runs.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Gbk.h"
#include "counter/CounterEngine.h"
#include "counter/FaultPlan.h"
#include "counter/Instruments.h"
#include "counter/PasswordHash.h"
#include "counter/TradingFront.h"
#include "net/Frame.h"
#include "vendor/FunctionIds.h"
#include "vendor/FunctionTable.h"
#include "vendor/records/Login.h"

using namespace pravex;
using namespace pravex::counter;

namespace {

constexpr int kTradeDate = 20260105;
constexpr net::ConnectionId kConnection = 1;
const char kAccount[] = "10001";
const char kPassword[] = "fuzz-password-16";

struct Counter {
    SystemClock clock;
    CounterEngine engine{InstrumentTable::buildDefault(kTradeDate), kTradeDate, nullptr, clock};
    FaultPlan faults;
    TradingFront front{engine, faults};
    int requests = 0;

    Counter() {
        // Listening on a free loopback port starts the answer queue; no
        // client connects, so every answer is dropped after it was built.
        TradingFrontSettings settings;
        settings.host = "127.0.0.1";
        settings.port = 0;
        std::string error;
        if (!front.start(settings, error)) std::abort();
        AccountInfo a;
        a.account = QString::fromLatin1(kAccount);
        a.name = QStringLiteral("模糊测试");
        a.rights = QStringLiteral("78R5");
        a.initialBalance = 1e9;
        // Stretching the password costs as much as a few hundred requests
        // under the sanitizers: the account's hash is made once for the whole
        // run (the login still checks the password against it).
        static const QString salt = PasswordHash::newSalt();
        static const QString hash = PasswordHash::hash(QString::fromLatin1(kPassword), salt);
        a.salt = salt;
        a.passwordHash = hash;
        engine.ensureAccount(a, QString::fromLatin1(kPassword));
        front.onAccepted(kConnection, "fuzz");
        CClientLoginReqField login{};
        setFieldBytes(login.Account, QByteArray(kAccount));
        std::memcpy(login.Password, kPassword, sizeof login.Password);
        net::Frame f = net::Frame::request(std::uint32_t(FunctionId::FuncClientLogin), 1, &login, sizeof login);
        front.onFrame(kConnection, f);
        front.onFramesRead();
    }
};

}  // namespace

// The books grow by design between two fresh books, which libFuzzer's leak
// check after each input cannot tell from a leak: it would run such an input
// twice and scan the whole heap each time (up to a thousand times a run,
// most of the run's time). The check is off unless the command line turns it
// on; LeakSanitizer still reports any leak when the run ends.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> args;
    static char noLeakCheck[] = "-detect_leaks=0";
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, noLeakCheck);  // first, so a flag given later wins
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static Counter* counter = new Counter;  // one session for the whole run, as a real client keeps
    const auto functions = traderFunctions();
    const std::size_t pick = std::size_t(data[0]) | std::size_t(data[1]) << 8;
    const std::int32_t functionId = pick < functions.size() ? functions[pick].functionId : std::int32_t(pick);
    // Logging out ends the session the rest of the run needs.
    if (functionId == FunctionId::FuncClientLogout) return 0;
    net::Frame f = net::Frame::request(std::uint32_t(functionId), 7, data + 2, size - 2);
    counter->front.onFrame(kConnection, f);
    // As the server does after each read: commit the group and let its
    // answers go (held, they would pile up until the next fresh book).
    counter->front.onFramesRead();
    // A fresh book every 500 requests: every order query answers the whole
    // book, so books piling up slow the run down, while a fresh book costs a
    // login (about as much as a few hundred requests). 500 requests still
    // build books that queries, cancels and closes act on.
    if (++counter->requests % 500 == 0) {
        delete counter;
        counter = new Counter;
    }
    return 0;
}
