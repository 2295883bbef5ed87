/*
 * Stands in for a trading counter over FrameServer. onFrame records every incoming frame and
 * answers it according to its function id. Login checks the 16-byte password and returns a fixed
 * session, order queries return orderRows rows, password changes are answered or held depending on
 * answerSync, and other answer-type functions get one filler record. Tests steer it through the
 * atomics, read received and heldSync under m, and can push unsolicited frames to the last
 * accepted connection.
 */
#pragma once
// A tiny loopback counter for the client-library tests: logs in one account,
// answers order queries with a fixed number of rows, answers the password
// change synchronously (or late, when told to hold it) and records what it
// received.
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "NetTestSupport.h"
#include "vendor/FunctionTable.h"
#include "vendor/KestrinTraderApi.h"

namespace pravex::net::test {

class TinyCounter : public ServerHandler {
public:
    static constexpr std::int32_t kSessionNo = 77;
    // The literal has exactly 16 characters, and login compares exactly 16 bytes of the password
    // field.
    static constexpr const char* kPassword = "pw-encoded-16byt";  // 16 bytes, as the terminal sends it

    TinyCounter() : server(this) {}
    ~TinyCounter() override { server.stop(); }

    bool start(std::shared_ptr<TlsContext> tls = nullptr) {
        ServerSettings s;
        s.tls = std::move(tls);
        std::string error;
        return server.start(s, error);
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(server.port()); }

    // Read on the server thread, so tests can change it between requests.
    std::atomic<int> orderRows{3};
    std::atomic<bool> answerSync{true};

    std::mutex m;
    std::condition_variable cv;
    std::vector<Frame> received;
    std::vector<Frame> heldSync;
    int closed = 0;
    ConnectionId client = 0;

    bool waitClosed() { return waitUntil(m, cv, [&] { return closed > 0; }); }
    // Sends to the connection recorded by onAccepted; before any accept, client is still 0.
    void push(std::int32_t functionId, std::size_t size, char fill) {
        const std::string rec(size, fill);
        server.send(client, Frame::push(std::uint32_t(functionId), rec.data(), rec.size()));
    }

    void onAccepted(ConnectionId id, const std::string&) override {
        std::lock_guard lock(m);
        client = id;
    }
    void onClosed(ConnectionId, const std::string&) override {
        std::lock_guard lock(m);
        ++closed;
        cv.notify_all();
    }
    void onFrame(ConnectionId id, Frame& f) override {
        {
            std::lock_guard lock(m);
            // Recorded before answering, so a waiting test sees the request even when no answer
            // follows.
            received.push_back(f);
            cv.notify_all();
        }
        AnswerInfo ok;
        const std::int32_t fn = std::int32_t(f.functionId);
        if (fn == FunctionId::FuncClientLogin) {
            CClientLoginReqField req{};
            // Copies at most the struct size and leaves the rest zeroed, so a short record cannot
            // overrun and a long one is cut off.
            std::memcpy(&req, f.record.constData(), std::min<std::size_t>(sizeof req, f.record.size()));
            if (std::memcmp(req.Password, kPassword, 16) != 0) {
                AnswerInfo bad;
                // A refused login gets this error id and an answer with no record that is marked
                // final.
                bad.errorId = -61;
                bad.setMessage(std::string("\xc3\xdc\xc2\xeb\xb4\xed\xce\xf3"));  // GBK "密码错误"
                server.send(id, Frame::answerTo(f, nullptr, 0, bad, true));
                return;
            }
            CClientLoginRspField rsp{};
            rsp.TradeDate = 20260105;
            rsp.SessionNo = kSessionNo;
            std::memcpy(rsp.FundAccount, "10001", 5);
            server.send(id, Frame::answerTo(f, &rsp, sizeof rsp, ok, true));
        } else if (fn == FunctionId::FuncOrderQry) {
            const auto* info = findTraderFunction(fn);
            // With zero rows a single final empty answer is still sent, so the client sees the
            // query end.
            if (orderRows == 0) server.send(id, Frame::answerTo(f, nullptr, 0, ok, true));
            for (int i = 0; i < orderRows; ++i) {
                std::string rec(info->recordSize, char('a' + i));
                // Each row is filled with its own letter (a, b, c for three rows) so tests can
                // check the order; only the last row is marked final.
                server.send(id, Frame::answerTo(f, rec.data(), rec.size(), ok, i + 1 == orderRows));
            }
        } else if (fn == FunctionId::FuncClientPwdMod) {
            std::vector<Frame> late;
            {
                std::lock_guard lock(m);
                if (!answerSync) {
                    // While held, nothing is sent here; the held frame is refused with error -1
                    // just before the next password change is answered.
                    heldSync.push_back(f);  // answered late, right before the next one
                    return;
                }
                // Swapping under the lock empties heldSync, so each held request is refused
                // exactly once.
                late.swap(heldSync);
            }
            for (const Frame& h : late) {
                AnswerInfo refused;
                refused.errorId = -1;
                refused.setMessage(std::string("late"));
                server.send(id, Frame::answerTo(h, nullptr, 0, refused, true));
            }
            AnswerInfo done;
            done.setMessage(std::string("changed"));
            // The held refusals go out before this answer, so the client sees the late answers to
            // older requests first.
            server.send(id, Frame::answerTo(f, "\x01\x02\x03\x04", 4, done, true));
        } else if (const auto* info = findTraderFunction(fn); info && info->kind == CallbackKind::Answer) {
            // Anything else: one record of the right size, or the null record.
            if (info->recordSize) {
                // A filler record of the size the function table gives.
                std::string rec(info->recordSize, 'z');
                server.send(id, Frame::answerTo(f, rec.data(), rec.size(), ok, true));
            } else {
                server.send(id, Frame::answerTo(f, nullptr, 0, ok, true));
            }
        }
    }

    FrameServer server;
};

}  // namespace pravex::net::test
