#pragma once
// One online upgrade against an update front: the offered list, the file
// plan, the download into the staging folder and the check of every
// downloaded file, for the upgrade window to show.
//
// Flow: start() connects and asks for the list; listReady() when the plan is
// known (rows() in plan order, refused names already marked failed);
// download() fetches the planned files; rowChanged() per file as it ends;
// finished() after the last, true only when every planned file downloaded
// and verified. A downloaded file counts only when its signed statement
// verifies under the program's public key and the file on disk has the
// signed size and SHA-256; any other file is deleted from the staging folder
// at once, so nothing unverified is ever handed to the updater.
//
// Owner thread (the GUI thread in the terminal): every method and signal.
// The update library's callbacks arrive on its network thread and are
// queued to the owner thread; no state is touched there.
#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "upgrade/FilePlan.h"
#include "vendor/KestrinUpdateApi.h"

namespace pravex::upgrade {

struct UpgradeSettings {
    QString front;          // "host:port" of the update front
    QString stagingDir;     // the "DownLoad" folder
    QString logDir;         // the update library's log folder
    std::string publicKey;  // PEM of the release's Ed25519 public key
    InstalledLookup installed;
};

class UpgradeSession : public QObject, private IKestrinUpdateSpi {
    Q_OBJECT
public:
    enum class RowState { Ready, Done, Failed };
    struct Row {
        PlannedFile file;
        std::uint64_t size = 0;
        RowState state = RowState::Ready;
        QString status;  // the text of the state column ("准备就绪", "下载完成", "下载失败...")
    };

    explicit UpgradeSession(UpgradeSettings settings, QObject* parent = nullptr);
    ~UpgradeSession() override;

    // False when the front is not set or the library cannot start.
    bool start();
    bool download();

    const std::vector<Row>& rows() const { return rows_; }
    const std::vector<QString>& refused() const { return refused_; }
    bool listComplete() const { return listComplete_; }
    // The verified files, for the hand-over to the updater.
    std::vector<PlannedFile> verifiedFiles() const;

signals:
    void listReady();
    // Percent of the file being downloaded.
    void progress(int percent);
    void rowChanged(int row);
    void finished(bool allVerified);
    void connectionLost(const QString& text);

private:
    void OnFrontConnected() override;
    void OnFrontDisconnected(int reason, const char* text) override;
    void OnRecvFileList(const CUpdateFileField* file, bool isLast) override;
    void OnShowProcessBar(int fileState, int percent, const char* errorText) override;

    void onList(const std::vector<CUpdateFileField>& offered);
    void onFileEnded(int fileState, const QString& errorText);
    QString verify(const Row& row) const;

    UpgradeSettings settings_;
    IKestrinUpdateApi* api_ = nullptr;
    std::vector<CUpdateFileField> incoming_;  // network thread only, until the last record
    std::vector<Row> rows_;
    std::vector<QString> refused_;
    bool listComplete_ = false;
    std::vector<std::size_t> asked_;  // rows in the order the library downloads them
    std::size_t ended_ = 0;
};

// The status text of a failed download, by the update library's file state.
QString failureText(int fileState);
// The size column of the upgrade window: "%d KB" (rounded), above 1000 KB "%.2f MB".
QString sizeText(std::uint64_t bytes);

}  // namespace pravex::upgrade
