/*
 * Runs one online upgrade through the update library and keeps the rows the upgrade window shows.
 * start() creates the library object and registers this object for its callbacks. On connection
 * the list is asked for; its records gather on the network thread until the last one, and the
 * whole list is then queued to onList, which plans it into Ready rows. download() asks for every
 * Ready row and records their indexes in asked_. Each queued file end is matched to the next asked
 * index by onFileEnded, which verifies the staged copy, deletes it on any failure and emits
 * finished once no row is Ready.
 */
#include "upgrade/UpgradeSession.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "logsys/AppLog.h"
#include "vendor/UpdateSignature.h"
#include "vendor/update/UpdateApi.h"

namespace pravex::upgrade {

namespace {

const char* const kReady = "准备就绪";
const char* const kDone = "下载完成";
const char* const kFailed = "下载失败";
const char* const kUnsafeName = "文件名不安全，已拒绝";
const char* const kNotMatching = "大小或校验值不符，已拒绝";
const char* const kUnsigned = "文件未签名，已拒绝";
const char* const kBadSignature = "签名无效，已拒绝";
const char* const kLinkLost = "下载失败：连接中断";

QString tr8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// Size, checksum, unchecked-offer and oversize states share one text; states not listed, including
// any unknown number, read as a plain download failure.
QString failureText(int fileState) {
    using E = update::UpdateApi;
    switch (fileState) {
    case E::BadName:
        return tr8(kUnsafeName);
    case E::Incomplete:
    case E::ChecksumMismatch:
    case E::UncheckedOffer:
    case E::Oversized:
        return tr8(kNotMatching);
    case E::Lost:
        return tr8(kLinkLost);
    default:
        return tr8(kFailed);
    }
}

QString sizeText(std::uint64_t bytes) {
    const double kb = double(bytes) / 1024.0;
    // For 1,024,000 bytes kb is exactly 1000, which is not above the limit, so it shows "1000 KB";
    // 1,048,576 bytes gives kb 1024 and "1.00 MB".
    if (kb > 1000) return QString::asprintf("%.2f MB", kb / 1024.0);
    return QString::asprintf("%d KB", int(std::lround(kb)));
}

UpgradeSession::UpgradeSession(UpgradeSettings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {}

UpgradeSession::~UpgradeSession() {
    // Detaches itself as the callback receiver before releasing the library object.
    if (api_) {
        api_->RegisterSpi(nullptr);
        api_->Release();
    }
}

bool UpgradeSession::start() {
    // A second start() is refused while a library object exists.
    if (settings_.front.isEmpty() || api_) return false;
    if (CreateKestrinUpdateApi(settings_.logDir.toLocal8Bit().constData(), 0, &api_) != 0 || !api_) return false;
    api_->RegisterFront(settings_.front.toLocal8Bit().constData(), 0);
    api_->RegisterSpi(this);
    return api_->Init("", "", 0, 0, 0) == 0;
}

bool UpgradeSession::download() {
    if (!api_ || !listComplete_) return false;
    std::vector<CUpdateFileField> files;
    asked_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].state != RowState::Ready) continue;
        files.push_back(rows_[i].file.offer);
        asked_.push_back(i);
    }
    if (files.empty()) return false;
    // ended_ restarts at zero so the first file end of this request maps to asked_[0]. Only Ready
    // rows are asked for, so rows that already failed are not fetched again.
    ended_ = 0;
    return api_->ReqDownload(files.data(), int(files.size()), QDir(settings_.stagingDir).absolutePath().toLocal8Bit().constData()) == 0;
}

std::vector<PlannedFile> UpgradeSession::verifiedFiles() const {
    std::vector<PlannedFile> out;
    for (const Row& row : rows_)
        if (row.state == RowState::Done) out.push_back(row.file);
    return out;
}

// ---- update library callbacks (network thread)

void UpgradeSession::OnFrontConnected() {
    logsys::guarded("UpgradeSession", "OnFrontConnected", [&] {
        logsys::logLine("[升级服务器]连接成功", 2);
        // The list is asked for on each connection; its records arrive through OnRecvFileList.
        if (api_) api_->ReqFileList();
    });
}

void UpgradeSession::OnFrontDisconnected(int, const char* text) {
    logsys::guarded("UpgradeSession", "OnFrontDisconnected", [&] {
        logsys::logLine("[升级服务器]连接失败", 2);
        const QString t = QString::fromLocal8Bit(text ? text : "");
        QMetaObject::invokeMethod(this, [this, t] { emit connectionLost(t); }, Qt::QueuedConnection);
    });
}

void UpgradeSession::OnRecvFileList(const CUpdateFileField* file, bool isLast) {
    logsys::guarded("UpgradeSession", "OnRecvFileList", [&] {
        if (file) incoming_.push_back(*file);
        if (!isLast) return;
        std::vector<CUpdateFileField> offered;
        // Swapping leaves incoming_ empty for a later list and hands the gathered records to the
        // owner thread by move.
        offered.swap(incoming_);
        QMetaObject::invokeMethod(
            this, [this, offered = std::move(offered)] { logsys::guarded("UpgradeSession", "onList", [&] { onList(offered); }); },
            Qt::QueuedConnection);
    });
}

void UpgradeSession::OnShowProcessBar(int fileState, int percent, const char* errorText) {
    // State 0 is only progress and is queued without the guard; any other state ends the current
    // file.
    if (fileState == 0) {  // progress inside a file
        QMetaObject::invokeMethod(this, [this, percent] { emit progress(percent); }, Qt::QueuedConnection);
        return;
    }
    logsys::guarded("UpgradeSession", "OnShowProcessBar", [&] {
        const QString t = QString::fromLocal8Bit(errorText ? errorText : "");
        QMetaObject::invokeMethod(
            this,
            [this, fileState, t] { logsys::guarded("UpgradeSession", "onFileEnded", [&] { onFileEnded(fileState, t); }); },
            Qt::QueuedConnection);
    });
}

// ---- owner thread

void UpgradeSession::onList(const std::vector<CUpdateFileField>& offered) {
    const FilePlan plan = planUpdate(offered, settings_.installed);
    rows_.clear();
    for (const PlannedFile& f : plan.fetch) {
        Row row;
        row.file = f;
        // FileSize is a fixed char array that may fill its whole size without a terminator, so
        // strnlen bounds the read; text that is not a number gives size 0.
        row.size = QByteArray(f.offer.FileSize, int(strnlen(f.offer.FileSize, sizeof f.offer.FileSize))).toULongLong();
        row.status = tr8(kReady);
        rows_.push_back(row);
    }
    // Refused names get no row here; the window lists them after the rows, and any refused name
    // keeps finished() false.
    refused_ = plan.refused;
    listComplete_ = true;
    emit listReady();
}

void UpgradeSession::onFileEnded(int fileState, const QString& errorText) {
    // The library ends every asked file exactly once, in the order asked.
    if (ended_ >= asked_.size()) return;
    const std::size_t index = asked_[ended_++];
    Row& row = rows_[index];
    // State 100 is the only one taken as a complete download. The file is then checked, and a
    // refusal marks the row failed with the refusal text.
    if (fileState == 100) {
        const QString refusal = verify(row);
        row.state = refusal.isEmpty() ? RowState::Done : RowState::Failed;
        row.status = refusal.isEmpty() ? tr8(kDone) : refusal;
    } else {
        row.state = RowState::Failed;
        row.status = failureText(fileState);
        logsys::logLine(("[在线升级]" + row.file.name + ": " + row.status + " " + errorText).toUtf8().constData(), 3);
    }
    if (row.state == RowState::Failed && fileState == 100)
        logsys::logLine(("[在线升级]" + row.file.name + ": " + row.status).toUtf8().constData(), 3);
    // Any failed file is removed from the staging folder, so only verified files stay there for
    // the hand-over.
    if (row.state == RowState::Failed) QFile::remove(QDir(settings_.stagingDir).filePath(row.file.name));
    emit rowChanged(int(index));
    const bool anyLeft = std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.state == RowState::Ready; });
    // With rows A and B asked, A's end leaves B Ready and nothing is emitted. B's end emits
    // finished, which is true only if both are Done and no name was refused.
    if (!anyLeft) {
        const bool allGood = refused_.empty() &&
                             std::all_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.state == RowState::Done; });
        emit finished(allGood);
    }
}

QString UpgradeSession::verify(const Row& row) const {
    updsig::FileStatement statement;
    std::string signature;
    updsig::statementOfRecord(row.file.offer, statement, signature);
    const std::string path = QDir(settings_.stagingDir).filePath(row.file.name).toLocal8Bit().toStdString();
    switch (updsig::checkFile(settings_.publicKey, statement, signature, path)) {
    case updsig::Verdict::Good:
        return {};
    case updsig::Verdict::Unsigned:
        return tr8(kUnsigned);
    case updsig::Verdict::BadSignature:
        return tr8(kBadSignature);
    // Every other verdict shares the size-or-checksum text.
    default:
        return tr8(kNotMatching);
    }
}

}  // namespace pravex::upgrade
