/*
 * Serves a folder of update files over a FrameServer. A list request gets one record per file, and
 * a download request gets the file in chunks. offers() rescans the folder on each call and builds
 * each record with offerOf. It then changes that record according to the fault registered for the
 * file name. Faults sit in a mutex-guarded map: setFault and clearFaults may write it from any
 * thread, and the network thread reads it through faultOf. serve() refuses bad names, symlinks,
 * non-files and unopenable files; otherwise it reads the whole file, applies any fault and sends
 * the chunks.
 */
#include "counter/UpdateFront.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

#include "net/ServiceWire.h"
#include "vendor/FunctionIds.h"
#include "vendor/UpdateSignature.h"

namespace pravex::counter {

namespace {

// Zero-fills the array and then copies at most N-1 bytes, so the field always ends in NUL and
// longer text is cut off. For example, N=8 with "abcdefghij" stores "abcdefg".
template <std::size_t N>
void put(char (&dst)[N], const QByteArray& text) {
    std::memset(dst, 0, N);
    std::memcpy(dst, text.constData(), std::min(std::size_t(text.size()), N - 1));
}

// Always returns a character different from its input: '0' becomes '1', and any other character
// becomes '0'.
char otherHexDigit(char c) { return c == '0' ? '1' : '0'; }

// The offer of one file of the folder, before any fault.
CUpdateFileField offerOf(const QFileInfo& file) {
    CUpdateFileField r{};
    const std::string path = file.filePath().toStdString();
    // Starts with the bare file name, an empty hash and size 0; hashFile fills in the SHA-256 and
    // the size from the file on disk.
    updsig::FileStatement actual{file.fileName().toStdString(), {}, 0, {}};
    updsig::hashFile(path, actual.sha256, actual.size);
    std::string sig;
    QFile sigFile(file.filePath() + QStringLiteral(".sig"));
    updsig::FileStatement signedStatement;
    // The version comes from the .sig statement only when that file opens and parses. Otherwise
    // sig is cleared so that no signature text is offered, even if parsing wrote part of one.
    if (sigFile.open(QIODevice::ReadOnly) &&
        updsig::parseSignatureFile(sigFile.readAll().toStdString(), signedStatement, sig))
        actual.version = signedStatement.version;
    else
        sig.clear();
    updsig::fillRecord(r, actual, sig);
    std::strcpy(r.FileKind, "download");
    QFile content(file.filePath());
    QCryptographicHash md5(QCryptographicHash::Md5);
    // A file that fails to open still gets a record; its MD5 is then computed over no bytes.
    if (content.open(QIODevice::ReadOnly)) md5.addData(&content);
    put(r.Md5, md5.result().toHex());
    return r;
}

}  // namespace

// Compares the trimmed text case-sensitively. "none" is accepted and yields None. When nothing
// matches, `fault` is left untouched.
bool parseUpdateFault(const QString& text, UpdateFault& fault) {
    static const std::pair<const char*, UpdateFault> names[] = {
        {"none", UpdateFault::None},
        {"wrong-size", UpdateFault::WrongSize},
        {"wrong-hash", UpdateFault::WrongHash},
        {"bad-signature", UpdateFault::BadSignature},
        {"drop", UpdateFault::DropMidFile},
        {"escaping-name", UpdateFault::EscapingName},
    };
    for (const auto& [name, f] : names) {
        if (text.trimmed() == QLatin1String(name)) {
            fault = f;
            return true;
        }
    }
    return false;
}

// server_ calls back into this handler's onFrame. The destructor calls stop() before any member is
// destroyed, so the network thread has ended before faults_ and mu_ go away.
UpdateFront::UpdateFront(QString folder) : folder_(std::move(folder)), server_(this) {}

UpdateFront::~UpdateFront() { stop(); }

bool UpdateFront::start(const std::string& host, std::uint16_t port, std::string& error) {
    net::ServerSettings s;
    s.host = host;
    s.port = port;
    return server_.start(s, error);
}

void UpdateFront::stop() { server_.stop(); }

// Keyed by the bare file name: a later call for the same name replaces the earlier fault, and
// setting None acts like removing it.
void UpdateFront::setFault(const QString& fileName, UpdateFault fault) {
    std::lock_guard lock(mu_);
    faults_[fileName] = fault;
}

void UpdateFront::clearFaults() {
    std::lock_guard lock(mu_);
    faults_.clear();
}

UpdateFault UpdateFront::faultOf(const QString& name) const {
    std::lock_guard lock(mu_);
    const auto it = faults_.find(name);
    return it == faults_.end() ? UpdateFault::None : it->second;
}

std::vector<CUpdateFileField> UpdateFront::offers() const {
    std::vector<CUpdateFileField> out;
    // Skipping symlinks here matches serve(), which refuses them. Sorting by name gives the name
    // order that offers() promises.
    const QFileInfoList files = QDir(folder_).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& file : files) {
        if (file.fileName().endsWith(QLatin1String(".sig"))) continue;
        CUpdateFileField r = offerOf(file);
        // Each faultOf call locks separately, so a fault set during a scan can affect only the
        // files scanned after it.
        switch (faultOf(file.fileName())) {
        case UpdateFault::WrongSize:
            // Offers one byte less than the file has: a 1000-byte file is offered as "999", and an
            // empty file as "-1".
            put(r.FileSize, QByteArray::number(qint64(file.size()) - 1));
            break;
        case UpdateFault::BadSignature:
            // Applies only when a signature exists (first character non-NUL), and changes only the
            // character at index 10.
            if (r.Signature[0]) r.Signature[10] = otherHexDigit(r.Signature[10]);
            break;
        case UpdateFault::EscapingName: {
            // The escaping copy is pushed before the real record, so the list carries "../name"
            // and then "name".
            CUpdateFileField escaping = r;
            put(escaping.FileName, "../" + file.fileName().toLocal8Bit());
            out.push_back(escaping);
            break;
        }
        default:
            break;
        }
        out.push_back(r);
    }
    return out;
}

void UpdateFront::onFrame(net::ConnectionId id, net::Frame& frame) {
    // Only requests are answered. A request with any other function id gets no answer at all.
    if (frame.kind != net::FrameKind::Request) return;
    net::AnswerInfo ok;
    if (frame.functionId == std::uint32_t(FunctionId::UpdFileList)) {
        const std::vector<CUpdateFileField> list = offers();
        // An empty folder still gets one empty answer flagged as last, so the peer sees the list
        // end. Otherwise each record is its own answer, and only the final one is flagged last.
        if (list.empty()) server_.send(id, net::Frame::answerTo(frame, nullptr, 0, ok, true));
        for (std::size_t i = 0; i < list.size(); ++i)
            server_.send(id, net::Frame::answerTo(frame, &list[i], sizeof list[i], ok, i + 1 == list.size()));
        return;
    }
    if (frame.functionId == std::uint32_t(FunctionId::UpdDownload)) serve(id, frame);
}

void UpdateFront::serve(net::ConnectionId id, const net::Frame& request) {
    const std::string name = request.record.toStdString();
    QFile file(folder_ + QLatin1Char('/') + QString::fromLocal8Bit(name.c_str()));
    const QFileInfo info(file.fileName());
    // Because || short-circuits, the file is opened only after the name, symlink and regular-file
    // checks all pass. Any failure gets the same errorId 2 refusal.
    if (!net::isPlainFileName(name) || info.isSymLink() || !info.isFile() || !file.open(QIODevice::ReadOnly)) {
        net::AnswerInfo refused;
        refused.errorId = 2;
        refused.setMessage(std::string("no such file"));
        server_.send(id, net::Frame::answerTo(request, nullptr, 0, refused, true));
        return;
    }
    // The whole file is loaded into memory before the first chunk is sent.
    QByteArray all = file.readAll();
    const UpdateFault fault = faultOf(info.fileName());
    // Flips bit 0x20 of the middle byte. A 10-byte file has byte 5 changed; an empty file is sent
    // unchanged.
    if (fault == UpdateFault::WrongHash && !all.isEmpty()) all[all.size() / 2] = char(all[all.size() / 2] ^ 0x20);
    const std::size_t total = std::size_t(all.size());
    // With DropMidFile the chunks stop at half the file, but every chunk still reports the full
    // total.
    const std::size_t cut = fault == UpdateFault::DropMidFile ? total / 2 : total;
    std::size_t off = 0;
    net::AnswerInfo ok;
    // The do-while sends at least one chunk, so an empty file goes out as a single 0-byte chunk
    // flagged last (0 >= 0). The last flag is `off >= total`, so under DropMidFile no chunk is
    // ever flagged last. For example, total 1 gives cut 0, which sends one 0-byte, non-final chunk
    // and then closes.
    do {
        const std::size_t n = std::min(net::kMaxChunkData, cut - off);
        const QByteArray rec = net::encodeChunk(off, total, all.constData() + off, n);
        off += n;
        server_.send(id, net::Frame::answerTo(request, rec.constData(), std::size_t(rec.size()), ok, off >= total));
    } while (off < cut);
    // Closing right after the partial send leaves the peer without a final chunk.
    if (fault == UpdateFault::DropMidFile) server_.close(id);
}

}  // namespace pravex::counter
