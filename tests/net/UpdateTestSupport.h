#pragma once
// A loopback update server over a folder and a recording update callback,
// shared by the update client tests.
#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <map>

#include "NetTestSupport.h"
#include "net/ServiceWire.h"
#include "vendor/FunctionIds.h"
#include "vendor/KestrinUpdateApi.h"

namespace pravex::net::test {

// Offers a list of records and serves the files of a folder in small chunks.
// A name in `flood` is answered with that many bytes of chunks announcing
// that total and never marked last, as a server would that tries to fill the
// disk.
class FileServer : public ServerHandler {
public:
    explicit FileServer(QString folder) : folder_(std::move(folder)), server(this) {
        std::string e;
        server.start({}, e);
    }
    ~FileServer() override { server.stop(); }
    std::string address() const { return "127.0.0.1:" + std::to_string(server.port()); }

    std::vector<CUpdateFileField> offered;     // set before the list is asked for
    std::map<std::string, std::size_t> flood;  // set before the download

    void onFrame(ConnectionId id, Frame& f) override {
        AnswerInfo ok;
        if (f.functionId == std::uint32_t(FunctionId::UpdFileList)) {
            if (offered.empty()) server.send(id, Frame::answerTo(f, nullptr, 0, ok, true));
            for (std::size_t i = 0; i < offered.size(); ++i)
                server.send(id, Frame::answerTo(f, &offered[i], sizeof offered[i], ok, i + 1 == offered.size()));
            return;
        }
        const std::string name = f.record.toStdString();
        const std::size_t chunk = 1000;
        if (auto it = flood.find(name); it != flood.end()) {
            const QByteArray block(qsizetype(chunk), 'x');
            for (std::size_t off = 0; off < it->second; off += chunk) {
                const QByteArray rec = encodeChunk(off, it->second, block.constData(), chunk);
                server.send(id, Frame::answerTo(f, rec.constData(), std::size_t(rec.size()), ok, false));
            }
            return;
        }
        QFile file(folder_ + "/" + QString::fromStdString(name));
        if (!file.open(QIODevice::ReadOnly)) {
            AnswerInfo bad;
            bad.errorId = 2;
            bad.setMessage(std::string("no such file"));
            server.send(id, Frame::answerTo(f, nullptr, 0, bad, true));
            return;
        }
        const QByteArray all = file.readAll();
        std::size_t off = 0;
        do {
            const std::size_t n = std::min(chunk, std::size_t(all.size()) - off);
            const QByteArray rec = encodeChunk(off, std::uint64_t(all.size()), all.constData() + off, n);
            off += n;
            server.send(id, Frame::answerTo(f, rec.constData(), std::size_t(rec.size()), ok, off >= std::size_t(all.size())));
        } while (off < std::size_t(all.size()));
    }

    QString folder_;
    FrameServer server;
};

class UpdSpi : public IKestrinUpdateSpi, public EventLog {
public:
    void OnFrontConnected() override { add("connected"); }
    void OnRecvFileList(const CUpdateFileField* f, bool last) override {
        add(std::string("file:") + (f ? f->FileName : "null") + (last ? ":last" : ""));
    }
    void OnShowProcessBar(int state, int percent, const char* error) override {
        if (state == 0) return;  // progress inside a file
        add("state:" + std::to_string(state) + ":" + std::to_string(percent) + (error && *error ? ":error" : ""));
    }
};

// A connected update client on `server` reporting to `spi`; release it when done.
inline IKestrinUpdateApi* connectedUpdateApi(const FileServer& server, UpdSpi& spi) {
    IKestrinUpdateApi* api = nullptr;
    if (CreateKestrinUpdateApi("", 0, &api) != 0) return nullptr;
    api->RegisterFront(server.address().c_str(), 0);
    api->RegisterSpi(&spi);
    if (api->Init("", "", 0, 0, 0) != 0 || !spi.waitCount(1)) {
        api->Release();
        return nullptr;
    }
    return api;
}

inline CUpdateFileField offer(const std::string& name, const QByteArray& content, const QByteArray& md5 = {}) {
    CUpdateFileField f{};
    std::strncpy(f.FileName, name.c_str(), sizeof f.FileName - 1);
    std::strcpy(f.FileKind, "download");
    std::strcpy(f.FileSize, std::to_string(content.size()).c_str());
    const QByteArray sum = md5.isEmpty() ? QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex() : md5;
    qstrncpy(f.Md5, sum.constData(), sizeof f.Md5);
    return f;
}

}  // namespace pravex::net::test
