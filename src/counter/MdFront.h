#pragma once
// The market-data front: subscribe and unsubscribe single and combination
// codes, a snapshot on subscribe, then pushes of subscribed codes only.
//
// Subscription requests (function ids 33104..33107) carry a code list
// ("code," repeated, GBK). Each code is answered on its own (record: the
// code as a one-element list), the last answer with the last flag.
#include "counter/CounterEngine.h"
#include "net/FrameServer.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <mutex>
#include <unordered_map>

namespace pravex::counter {

class MdFront : public net::ServerHandler {
public:
    explicit MdFront(CounterEngine& engine);
    ~MdFront() override;

    bool start(const std::string& host, std::uint16_t port, std::string& error);
    void stop();
    std::uint16_t port() const { return server_.port(); }

    // Pushes the current snapshot of each code (and of the combinations
    // built on it) to its subscribers. Returns the number of frames queued.
    int publishQuotes(const QStringList& codes);
    int subscriberCount(const QString& code) const;
    int drop(int reason, const QString& text);

    void onAccepted(net::ConnectionId id, const std::string& peer) override;
    void onFrame(net::ConnectionId id, net::Frame& frame) override;
    void onClosed(net::ConnectionId id, const std::string& reason) override;

    static QStringList parseCodes(const QByteArray& record);

private:
    void handle(net::ConnectionId id, const net::Frame& f);
    void pushSnapshot(net::ConnectionId id, const QString& code);
    bool quoteFrame(const QString& code, net::Frame& out) const;

    CounterEngine& engine_;
    net::FrameServer server_;
    QHash<QString, QStringList> combosByLeg_;
    mutable std::mutex mu_;
    QHash<QString, QSet<net::ConnectionId>> subscribers_;
    std::unordered_map<net::ConnectionId, QSet<QString>> byConnection_;
};

}  // namespace pravex::counter
