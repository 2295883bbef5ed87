/*
 * Drives the trader client library from tests. RecordingSpi turns every callback into a Callback
 * holding its name, raw record bytes, error details, request number and last flag, and appends it
 * under a lock in arrival order. Tests block in waitFor or waitAnswer, which re-check their
 * predicate on each new call until it holds or the time runs out, and then read results with named
 * or snapshot. TraderClient owns the api, attaches the recorder to it, and must connect before
 * login, because login uses api.
 */
#pragma once
// The trader client library driven from a test: every callback is recorded
// in arrival order and the test waits for what it expects.
#include "vendor/KestrinTraderApi.h"
#include "vendor/PasswordEncoding.h"
#include "base/Gbk.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace pravex::counter::test {

// One recorded callback. Answers fill error, message, requestId and last from their error info and
// arguments. Pushes keep the defaults of 0 and false. A disconnect keeps its reason in error.
struct Callback {
    Callback() = default;
    explicit Callback(std::string n) : name(std::move(n)) {}
    std::string name;
    QByteArray record;
    bool hasRecord = false;
    int error = 0;
    QString message;
    int requestId = 0;
    bool last = false;

    // Rebuilds a record struct from the stored bytes. The copy starts zeroed and takes at most
    // sizeof(T) bytes, so a shorter or empty record leaves the rest zero: 10 stored bytes read
    // into a 16-byte T leave the last 6 bytes zero.
    template <class T>
    T as() const {
        T t;
        std::memset(&t, 0, sizeof t);
        std::memcpy(&t, record.constData(), std::min<std::size_t>(sizeof t, std::size_t(record.size())));
        return t;
    }
};

// Void record types give 0, which makes the callback macros skip copying any bytes.
template <class T>
constexpr std::size_t recordSize() {
    if constexpr (std::is_void_v<T>)
        return 0;
    else
        return sizeof(T);
}

class RecordingSpi final : public IKestrinTraderSpi {
public:
    void OnFrontConnected() override { add(Callback{"OnFrontConnected"}); }
    void OnFrontDisconnected(int reason, const char* text) override {
        Callback c{"OnFrontDisconnected"};
        c.error = reason;
        c.message = QString::fromUtf8(text ? text : "");
        add(c);
    }
// For answers, the record is kept as recordSize raw bytes for later reading with as<T>().
// hasRecord separates a null record from an empty copy. The error message is trimmed within its
// fixed-size field.
#define PRAVEX_TEST_RSP(slot, Name, Record)                                                            \
    void Name(const Record* r, const TRspInfo* info, int requestId, bool last) override {              \
        Callback c{#Name};                                                                               \
        c.hasRecord = r != nullptr;                                                                      \
        if (r && recordSize<Record>())                                                                   \
            c.record = QByteArray(reinterpret_cast<const char*>(r), qsizetype(recordSize<Record>()));     \
        if (info) {                                                                                      \
            c.error = info->ErrorID;                                                                     \
            c.message = fieldTrimmed(info->ErrorMsg, sizeof info->ErrorMsg);                             \
        }                                                                                                \
        c.requestId = requestId;                                                                         \
        c.last = last;                                                                                   \
        add(c);                                                                                          \
    }
// Pushes carry no error info or request number, so those fields keep their defaults.
#define PRAVEX_TEST_RTN(slot, Name, Record)                                                            \
    void Name(const Record* r) override {                                                                \
        Callback c{#Name};                                                                               \
        c.hasRecord = r != nullptr;                                                                      \
        if (r && recordSize<Record>())                                                                   \
            c.record = QByteArray(reinterpret_cast<const char*>(r), qsizetype(recordSize<Record>()));     \
        add(c);                                                                                          \
    }
    KESTRIN_TRADER_SLOTS(PRAVEX_TEST_RSP, PRAVEX_TEST_RTN)
#undef PRAVEX_TEST_RSP
#undef PRAVEX_TEST_RTN

    void add(const Callback& c) {
        std::lock_guard g(mu);
        calls.push_back(c);
        cv.notify_all();
    }
    // Waits until `pred` holds for the recorded calls (checked under the lock).
    bool waitFor(const std::function<bool(const std::vector<Callback>&)>& pred, int ms = 5000) {
        std::unique_lock lk(mu);
        return cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return pred(calls); });
    }
    // Waits for the last record of an answer named `name` with this request number.
    bool waitAnswer(const std::string& name, int requestId, int ms = 5000) {
        // Calls are never dropped here, so an answer recorded before this wait satisfies it at
        // once.
        return waitFor([&](const std::vector<Callback>& cs) {
            for (const auto& c : cs)
                if (c.name == name && c.requestId == requestId && c.last)
                    return true;
            return false;
        }, ms);
    }
    // INT32_MIN means any request number. The result is a copy, so it stays valid after clear().
    std::vector<Callback> named(const std::string& name, int requestId = INT32_MIN) {
        std::lock_guard g(mu);
        std::vector<Callback> out;
        for (const auto& c : calls)
            if (c.name == name && (requestId == INT32_MIN || c.requestId == requestId))
                out.push_back(c);
        return out;
    }
    std::vector<Callback> snapshot() {
        std::lock_guard g(mu);
        return calls;
    }
    void clear() {
        std::lock_guard g(mu);
        calls.clear();
    }

    // Recursive: predicates of waitFor may call named() and snapshot().
    std::recursive_mutex mu;
    // condition_variable_any is needed because mu is a recursive_mutex, which
    // std::condition_variable cannot wait on.
    std::condition_variable_any cv;
    std::vector<Callback> calls;
};

class TraderClient {
public:
    TraderClient() = default;
    // The recorder is detached before the api is released. spi is a member and is destroyed only
    // after this body has run.
    ~TraderClient() {
        if (api) {
            api->RegisterSpi(nullptr);
            api->Release();
        }
    }

    // Returns false if the api cannot be created, if Init fails, or if no OnFrontConnected arrives
    // within the default five seconds. The recorder is registered before Init so that the connect
    // callback is caught.
    bool connect(const QString& address) {
        if (CreateKestrinTraderApi("", 0, 0, &api) != 0 || !api)
            return false;
        api->RegisterFront(address.toLatin1().constData(), 0);
        api->RegisterSpi(&spi);
        TProxyInfo proxy;
        CSafeLevelInfo safe;
        if (api->Init(&proxy, &safe) != 0)
            return false;
        return spi.waitFor([](const std::vector<Callback>& cs) {
            for (const auto& c : cs)
                if (c.name == "OnFrontConnected")
                    return true;
            return false;
        });
    }

    // Sends the login and returns its error (or -999 without an answer).
    int login(const QString& account, const QString& password, CClientLoginRspField* out = nullptr) {
        // The password is encoded into the api's login params, and the same bytes are copied into
        // the request below.
        CKestrinLoginParams* p = api->GetLoginParams();
        p->EntrustWay = '7';
        setField(p->FundAccount, account);
        setField(p->LoginAccount, account);
        encodePasswordInto(p->Password, password.toUtf8());
        CClientLoginReqField req;
        std::memset(&req, 0, sizeof req);
        req.EntrustWay = '7';
        std::memcpy(req.Password, p->Password, sizeof req.Password);
        req.PasswordKind = '2';
        req.AccountKind = '1';
        setField(req.Account, account);
        // Counting the earlier login answers lets the wait accept only a new one: with one answer
        // already recorded, it waits until there are two.
        const std::size_t before = spi.named("OnRspFuncClientLogin").size();
        api->ReqFuncClientLogin(&req, 0);
        if (!spi.waitFor([&](const std::vector<Callback>& cs) {
                std::size_t n = 0;
                for (const auto& c : cs)
                    n += c.name == "OnRspFuncClientLogin";
                return n > before;
            }))
            return -999;
        // This is the newest login answer. Its error stays 0 when the answer came without error
        // info, and out is left untouched when it came without a record.
        const Callback c = spi.named("OnRspFuncClientLogin").back();
        if (out && c.hasRecord)
            *out = c.as<CClientLoginRspField>();
        return c.error;
    }

    // Null until connect succeeds. The destructor releases it.
    IKestrinTraderApi* api = nullptr;
    RecordingSpi spi;
};

}  // namespace pravex::counter::test
