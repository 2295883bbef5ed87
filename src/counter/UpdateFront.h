#pragma once
// The update service: offers the files of a folder and serves them in chunks.
//
// Every regular file of the folder except "<file>.sig" is offered with its
// size, MD5 and SHA-256; its version and signature come from "<file>.sig"
// when the release signed it (vendor/UpdateSignature.h), and stay empty
// otherwise. The list is read afresh on every request, so a test or an
// operator may change the folder while the counter runs.
//
// Scripted faults, per file name, to exercise the terminal's refusals:
// WrongSize offers one byte less than the file has; WrongHash serves the file
// with one byte changed; BadSignature offers the signature with one digit
// changed; DropMidFile closes the connection after half the file; and
// EscapingName offers the file a second time as "../<file>".
//
// Network thread of its FrameServer; faults may be set from any thread.
#include <QString>
#include <map>
#include <mutex>

#include "net/FrameServer.h"
#include "vendor/records/Update.h"

namespace pravex::counter {

enum class UpdateFault { None, WrongSize, WrongHash, BadSignature, DropMidFile, EscapingName };

// "wrong-size", "wrong-hash", "bad-signature", "drop", "escaping-name"; false for another text.
bool parseUpdateFault(const QString& text, UpdateFault& fault);

class UpdateFront : public net::ServerHandler {
public:
    explicit UpdateFront(QString folder);
    ~UpdateFront() override;

    bool start(const std::string& host, std::uint16_t port, std::string& error);
    void stop();
    std::uint16_t port() const { return server_.port(); }

    void setFault(const QString& fileName, UpdateFault fault);
    void clearFaults();

    // The records the list answer carries, in name order.
    std::vector<CUpdateFileField> offers() const;

    void onFrame(net::ConnectionId id, net::Frame& frame) override;

private:
    UpdateFault faultOf(const QString& name) const;
    void serve(net::ConnectionId id, const net::Frame& request);

    QString folder_;
    mutable std::mutex mu_;
    std::map<QString, UpdateFault> faults_;
    net::FrameServer server_;
};

}  // namespace pravex::counter
