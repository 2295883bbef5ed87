/*
 * Serves market-data subscriptions for a frame server whose callbacks arrive here. Under mu_ it
 * keeps two mirrored maps, the connections subscribed to each code and the codes of each
 * connection, so a close can clear a connection from every code it used. A request answers each
 * code in turn and only then pushes a snapshot of each newly subscribed quote. publishQuotes later
 * pushes fresh quotes to the subscribers of the given codes and of the combinations built on them,
 * and drop notifies and closes every connection.
 */
#include "counter/MdFront.h"

#include "base/Gbk.h"
#include "counter/Errors.h"
#include "counter/TradingFront.h"
#include "counter/WireRecords.h"
#include "net/ServiceWire.h"
#include "vendor/FunctionIds.h"

#include <cstring>
#include <exception>

namespace pravex::counter {

using FID = ::pravex::FunctionId;

// Indexes each combination under both of its leg codes, so a quote change on a leg also
// republishes the spreads that use it.
MdFront::MdFront(CounterEngine& engine) : engine_(engine), server_(this) {
    for (const auto& i : engine_.instruments().all()) {
        if (i.kind != InstrumentKind::Combination)
            continue;
        combosByLeg_[i.leg1].push_back(i.code);
        combosByLeg_[i.leg2].push_back(i.code);
    }
}

MdFront::~MdFront() { stop(); }

bool MdFront::start(const std::string& host, std::uint16_t port, std::string& error) {
    net::ServerSettings s;
    s.host = host;
    s.port = port;
    return server_.start(s, error);
}

void MdFront::stop() { server_.stop(); }

// Trims each code and drops empty ones and repeats, keeping first-seen order: cu2602, cu2602 and a
// blank give one code.
QStringList MdFront::parseCodes(const QByteArray& record) {
    QStringList out;
    QSet<QString> seen;  // one thread serves every connection: de-duplication stays linear
    for (const std::string& c : net::decodeCodeList(record)) {
        QString code = fromGbk(c.data(), c.size()).trimmed();
        if (code.isEmpty() || seen.contains(code))
            continue;
        seen.insert(code);
        out << code;
    }
    return out;
}

void MdFront::onAccepted(net::ConnectionId id, const std::string&) {
    std::lock_guard g(mu_);
    // Creates an empty entry so drop also reaches connections that never subscribed.
    byConnection_[id];
}

void MdFront::onClosed(net::ConnectionId id, const std::string&) {
    std::lock_guard g(mu_);
    auto it = byConnection_.find(id);
    if (it == byConnection_.end())
        return;
    // Removes the connection from each of its codes and erases sets that become empty, so
    // subscriberCount reports 0 and publishQuotes skips the code.
    for (const auto& code : it->second) {
        auto s = subscribers_.find(code);
        if (s != subscribers_.end()) {
            s->remove(id);
            if (s->isEmpty())
                subscribers_.erase(s);
        }
    }
    byConnection_.erase(it);
}

void MdFront::onFrame(net::ConnectionId id, net::Frame& frame) {
    // Exceptions are logged and swallowed so they never leave this callback; frames other than
    // requests are ignored.
    try {
        if (frame.kind == net::FrameKind::Request)
            handle(id, frame);
    } catch (const std::exception& e) {
        qWarning("MdFront::onFrame: function %u: %s", frame.functionId, e.what());
    } catch (...) {
        qWarning("MdFront::onFrame: function %u: unknown exception", frame.functionId);
    }
}

void MdFront::handle(net::ConnectionId id, const net::Frame& f) {
    const int fid = int(f.functionId);
    const bool subscribe = fid == FID::MdSubscribe || fid == FID::MdSubscribeCombine;
    const bool unsubscribe = fid == FID::MdUnSubscribe || fid == FID::MdUnSubscribeCombine;
    // Any other function id gets a single final Unsupported answer without a record.
    if (!subscribe && !unsubscribe) {
        net::AnswerInfo info;
        info.errorId = err::Unsupported;
        QByteArray t = toGbk(err::text(err::Unsupported));
        info.setMessage(t.constData(), std::size_t(t.size()));
        server_.send(id, net::Frame::answerTo(f, nullptr, 0, info, true));
        return;
    }
    const bool combination = fid == FID::MdSubscribeCombine || fid == FID::MdUnSubscribeCombine;
    QStringList codes = parseCodes(f.record);
    // Codes beyond the cap get one refusal, as the request's last answer.
    const bool tooMany = codes.size() > qsizetype(net::kMaxCodesPerRequest);
    if (tooMany)
        codes.resize(qsizetype(net::kMaxCodesPerRequest));
    QStringList snapshots;
    for (int n = 0; n < codes.size(); ++n) {
        const QString& code = codes[n];
        const Instrument* inst = engine_.instruments().find(code);
        const bool isCombo = inst && inst->kind == InstrumentKind::Combination;
        net::AnswerInfo info;
        // A subscribe must name a listed contract whose kind matches the function: a spread code
        // on the plain subscribe, or a future on the combination subscribe, is refused.
        // Unsubscribes are never refused, even for unknown codes.
        if (subscribe && (!inst || isCombo != combination)) {
            info.errorId = err::NoSuchContract;
            QByteArray t = toGbk(err::text(err::NoSuchContract) + QStringLiteral(": ") + code);
            info.setMessage(t.constData(), std::size_t(t.size()));
        } else {
            std::lock_guard g(mu_);
            if (subscribe) {
                subscribers_[code].insert(id);
                byConnection_[id].insert(code);
                snapshots << code;
            } else {
                auto s = subscribers_.find(code);
                if (s != subscribers_.end()) {
                    s->remove(id);
                    if (s->isEmpty())
                        subscribers_.erase(s);
                }
                byConnection_[id].remove(code);
            }
        }
        // Every code, refused or not, is echoed back in its own answer.
        const QByteArray rec = net::encodeCodeList({toGbk(code).toStdString()});
        const bool last = !tooMany && n + 1 == codes.size();
        server_.send(id, net::Frame::answerTo(f, rec.constData(), std::size_t(rec.size()), info, last));
    }
    if (tooMany) {
        net::AnswerInfo info;
        info.errorId = err::TooManyCodes;
        QByteArray t = toGbk(err::text(err::TooManyCodes) + QStringLiteral(": %1").arg(net::kMaxCodesPerRequest));
        info.setMessage(t.constData(), std::size_t(t.size()));
        server_.send(id, net::Frame::answerTo(f, nullptr, 0, info, true));
    }
    // A request with no usable codes still gets one empty final answer, and nothing is pushed.
    if (codes.isEmpty()) {
        server_.send(id, net::Frame::answerTo(f, nullptr, 0, net::AnswerInfo{}, true));
        return;
    }
    // Snapshots follow all the answers, so the client sees each subscription confirmed before its
    // first quote.
    for (const auto& code : snapshots)
        pushSnapshot(id, code);
}

// Returns false when the engine has no quote for the code. Combinations and single contracts use
// different record layouts and push ids.
bool MdFront::quoteFrame(const QString& code, net::Frame& out) const {
    auto q = engine_.quote(code);
    if (!q)
        return false;
    if (q->combination) {
        auto rec = wire::combineHq(*q);
        out = net::Frame::push(FID::MdCombineHq, &rec, sizeof rec);
    } else {
        auto rec = wire::singleHq(*q, engine_.tradeDate(), engine_.instrument(code).multiplier);
        out = net::Frame::push(FID::MdSingleHq, &rec, sizeof rec);
    }
    return true;
}

void MdFront::pushSnapshot(net::ConnectionId id, const QString& code) {
    net::Frame f;
    if (quoteFrame(code, f))
        server_.send(id, f);
}

// The set merges duplicates, so a code asked for twice, or reached both directly and through a
// leg, is pushed once per subscriber.
int MdFront::publishQuotes(const QStringList& codes) {
    QSet<QString> all;
    for (const auto& c : codes) {
        all.insert(c);
        for (const auto& combo : combosByLeg_.value(c))
            all.insert(combo);
    }
    int sent = 0;
    for (const auto& code : std::as_const(all)) {
        QSet<net::ConnectionId> targets;
        {
            std::lock_guard g(mu_);
            auto it = subscribers_.constFind(code);
            if (it == subscribers_.cend())
                continue;
            // The subscriber set is copied under the lock and the sends happen outside it, so no
            // send holds mu_.
            targets = *it;
        }
        net::Frame f;
        if (!quoteFrame(code, f))
            continue;
        for (auto id : targets)
            sent += server_.send(id, f) ? 1 : 0;
    }
    // Counts only the sends the server reports as successful.
    return sent;
}

int MdFront::subscriberCount(const QString& code) const {
    std::lock_guard g(mu_);
    return int(subscribers_.value(code).size());
}

int MdFront::drop(int reason, const QString& text) {
    // Ids are collected under the lock, then notified and closed without it. The returned count
    // includes connections whose notice failed to send.
    std::vector<net::ConnectionId> ids;
    {
        std::lock_guard g(mu_);
        for (const auto& [id, s] : byConnection_)
            ids.push_back(id);
    }
    const QByteArray notice = net::encodeDisconnectNotice(reason, toGbk(text));
    for (auto id : ids) {
        server_.send(id, net::Frame::push(kDisconnectNoticeFunction, notice.constData(), std::size_t(notice.size())));
        server_.close(id);
    }
    return int(ids.size());
}

}  // namespace pravex::counter
