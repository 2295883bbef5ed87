/*
 * Builds a plug-in folder inside a temporary home and runs the real host over it with recording
 * services. install copies the probe library into the folder under a test's chosen name. probe
 * reopens that copy in-process, so a test reads the same event record the host's calls produced.
 * RecordingServices captures every send, status line and window request, so tests can assert on
 * them. The journal variable and the log are set before the host exists and cleared only after it
 * is destroyed.
 */
#pragma once
// A plug-in folder in a temporary home holding copies of the probe plug-in
// under the names a test asks for, the host over it with recording
// services, and access to each probe's record of what it received.
#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/FakeLog.h"
#include "logsys/AppLog.h"
#include "plugin/TDllServer.h"
#include "plugins/probe/ProbeApi.h"
#include "support/TempHome.h"

namespace pravex::test {

struct SentRequest {
    QString account;  // empty: the main session
    int functionId;
    int requestId;
    QByteArray data;
};

class RecordingServices : public plugin::IPluginHostServices {
public:
    // Main-session sends carry an empty account and return sendResult, so a test can make the
    // session refuse by changing it.
    int SendFuncRequest(int functionId, const void* data, int length, int requestId) override {
        return record({}, functionId, data, length, requestId);
    }
    // The request is recorded either way, but the result is proxyResult. With the default -1000, a
    // send for another account looks refused unless a test changes it.
    int SendForAccount(const QString& account, int functionId, const void* data, int length, int requestId) override {
        record(account, functionId, data, length, requestId);
        return proxyResult;
    }
    int SendCondition(int functionId, const void* data, int length, int requestId) override {
        // Plug-ins may send from their own threads, so appends to the shared vectors are locked. A
        // null data pointer records an empty array whatever the length.
        std::lock_guard l(mutex);
        conditionSent.push_back({QStringLiteral("condition"), functionId, requestId,
                                 QByteArray(static_cast<const char*>(data), data ? length : 0)});
        return conditionResult;
    }
    QString OwnFundAccount() const override { return QStringLiteral("10001"); }
    // The inclusive range 338550–338557 marks condition-channel functions. For example, 338551 is
    // in range and goes to SendCondition, not SendFuncRequest.
    bool IsConditionFuncId(int functionId) const override { return functionId >= 338550 && functionId <= 338557; }
    void* PanelFor(plugin::Panel) override { return this; }
    // Command 4 receives &quickCodes and command 5 receives &quickProducts. Every other command
    // gets null.
    void* CommandData(int command) override { return command == 4 ? &quickCodes : command == 5 ? &quickProducts : nullptr; }
    void ShowReturnMsg(const QString& text, bool ok) override {
        lines.push_back((ok ? QStringLiteral("green ") : QStringLiteral("red ")) + text);
        // The calling thread is kept so a test can check that a status line was shown on the GUI
        // thread.
        lineThreads.push_back(QThread::currentThread());
    }
    void OrderLog(const QString& text, int level) override { lines.push_back(QStringLiteral("order log ") + text); }
    void UnionAccessDone() override { ++unionDone; }
    void WindowRequest(int message, const QByteArray& text, int subKind, std::int64_t value) override {
        lines.push_back(QStringLiteral("request %1 %2 %3").arg(message).arg(subKind).arg(QString::fromLatin1(text)));
        values.push_back(value);
    }

    // Shared by SendFuncRequest and SendForAccount, so both kinds of send land in sent in call
    // order.
    int record(const QString& account, int functionId, const void* data, int length, int requestId) {
        std::lock_guard l(mutex);
        sent.push_back({account, functionId, requestId,
                        QByteArray(static_cast<const char*>(data), data ? length : 0)});
        return sendResult;
    }

    std::vector<std::int64_t> values;  // the value of each window request
    std::mutex mutex;
    std::vector<SentRequest> sent;
    // Zero by default, so main-session requests are accepted.
    int sendResult = 0;
    int proxyResult = -1000;
    std::vector<SentRequest> conditionSent;  // requests for the condition channel
    // Starts at -1000, so the condition channel counts as not logged in until a test sets it to 0.
    int conditionResult = -1000;
    int quickCodes = 0, quickProducts = 0;
    std::vector<QString> lines;
    std::vector<QThread*> lineThreads;
    int unionDone = 0;
};

// The record of one probe copy, reached through the same mapped file.
class Probe {
public:
    explicit Probe(const QString& path) {
        // RTLD_NOLOAD returns a handle only when the host has already loaded this file. Otherwise
        // mapped() is false. The handle adds a reference that the destructor's dlclose drops.
        handle_ = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle_) return;
        count_ = reinterpret_cast<ProbeEventCountFn>(dlsym(handle_, "ProbeEventCount"));
        at_ = reinterpret_cast<ProbeEventAtFn>(dlsym(handle_, "ProbeEventAt"));
        script_ = reinterpret_cast<ProbeScriptFn>(dlsym(handle_, "ProbeScript"));
        send_ = reinterpret_cast<ProbeSendFn>(dlsym(handle_, "ProbeSend"));
    }
    ~Probe() {
        if (handle_) dlclose(handle_);
    }
    bool mapped() const { return handle_ != nullptr; }
    std::vector<ProbeEvent> events() const {
        std::vector<ProbeEvent> out;
        // Needs mapped() to be true, since count_ and at_ are set only when the open succeeded.
        const int n = count_();
        for (int i = 0; i < n; ++i) {
            ProbeEvent e{};
            at_(i, &e);
            out.push_back(e);
        }
        return out;
    }
    // FuncDllProcess calls with this message number.
    std::vector<ProbeEvent> messages(int message) const {
        std::vector<ProbeEvent> out;
        for (const ProbeEvent& e : events())
            if (e.kind == PROBE_PROCESS && e.message == message) out.push_back(e);
        return out;
    }
    void script(ProbeScriptRow row) { script_(&row); }
    int send(int message, int functionId, const void* data, std::int64_t length, const char* account = nullptr,
             std::uint8_t flag = 0) {
        return send_(message, functionId, data, length, account, flag);
    }

private:
    void* handle_ = nullptr;
    ProbeEventCountFn count_ = nullptr;
    ProbeEventAtFn at_ = nullptr;
    ProbeScriptFn script_ = nullptr;
    ProbeSendFn send_ = nullptr;
};

class ProbeHost {
public:
    ProbeHost() {
        // Set before the host exists, so every probe copy it loads can write its init and destroy
        // lines to this journal.
        setenv("PRAVEX_PROBE_JOURNAL", home.file(QStringLiteral("journal.txt")).toLocal8Bit().constData(), 1);
        logsys::setApplicationLog(&log);
        // Writing the placeholder file creates the plugins directory the host is given.
        home.write(QStringLiteral("plugins/.keep"), {});
        host = std::make_unique<plugin::TDllServer>(folder(), services);
    }
    ~ProbeHost() {
        // The host goes first, so plug-ins are destroyed while the log and the journal variable
        // are still in place.
        host.reset();
        logsys::setApplicationLog(nullptr);
        unsetenv("PRAVEX_PROBE_JOURNAL");
    }
    QString folder() const { return home.file(QStringLiteral("plugins")); }
    // Copies the probe (or the variant lacking an export) as library `name`.
    QString install(const QString& name, const char* variant = "probe") const {
        const QString target = folder() + QLatin1Char('/') + name + QStringLiteral(".so");
        // The old target is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(target);
        QFile::copy(QStringLiteral(PRAVEX_PROBE_DIR "/") + QLatin1String(variant) + QStringLiteral(".so"), target);
        return target;
    }
    std::unique_ptr<Probe> probe(const QString& name) const {
        return std::make_unique<Probe>(folder() + QLatin1Char('/') + name + QStringLiteral(".so"));
    }
    QStringList journal() const {
        // Skipping empty parts drops the empty piece after the final newline.
        return QString::fromUtf8(home.read(QStringLiteral("journal.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    bool logged(const std::string& part) {
        // Plug-in threads may write to the log while this reads it, so the log's own mutex is
        // held.
        std::lock_guard l(log.mutex);
        for (const std::string& line : log.lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    TempHome home;
    FakeLog log;
    RecordingServices services;
    std::unique_ptr<plugin::TDllServer> host;
};

}  // namespace pravex::test
