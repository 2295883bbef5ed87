#pragma once
// Recording implementations of every session port: what the sessions would
// have shown, posted, played or forwarded, in call order. Used by the tests
// and by the benchmarks; safe from any thread.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "session/SessionPorts.h"

namespace pravex::session {

struct RecordedLine {
    Line line;
    QString text;
    bool ok;
};
struct RecordedMessage {
    Window target;
    int message;
    std::intptr_t lParam;
};
struct RecordedEvent {
    WindowEvent event;
    QByteArray data;
};
// A plug-in hand-off: "c_condition 10/2" for a command, "push c_commtrade
// 33102/0" or "push * 33102/0" (every plug-in) for a push.
struct RecordedHandOff {
    QString text;
    QByteArray record;
};

class RecordingPorts final : public IOutputLines,
                             public IWindowMessages,
                             public ISoundPlayer,
                             public IPrompt,
                             public IPluginForward,
                             public IGridView,
                             public ISessionHost,
                             public IPluginHandOff {
public:
    SessionPorts ports() {
        SessionPorts p{this, this, this, this, this, this, this};
        p.handOff = this;
        return p;
    }

    // IOutputLines
    void ShowLine(Line line, const QString& text, bool ok) override;
    void EventLine(const QString& text, bool error) override;
    // IWindowMessages
    void Post(Window target, int message, std::intptr_t lParam) override;
    // ISoundPlayer
    void PlayEntrustSound(char status) override;
    void PlaySound(int soundId) override;
    // IPrompt
    void MessageBox(const QString& text, const QString& caption, PromptIcon icon) override;
    void Terminate() override;
    // IPluginForward
    void Forward(const PluginPacket& packet) override;
    // IPluginHandOff
    void SendCommand(const char* library, int command, int eventKind, const QByteArray& record) override;
    void Push(const char* library, int pushId, int pushKind, const QByteArray& record) override;
    // Both plug-in ports: pluginsActive below.
    bool AnyPluginActive() const override { return pluginsActive.load(); }
    // IGridView
    void RefreshGrid(Grid grid) override;
    void Notify(WindowEvent event, const QByteArray& data) override;
    // ISessionHost
    bool IsLoginWindowOpen() const override { return loginWindowOpen.load(); }
    bool IsPasswordWindowOpen() const override { return passwordWindowOpen.load(); }
    void EnableReconnectTimer() override;
    void SetLinkPicture(bool trading, bool connected) override;
    void DisConnectSite() override;
    void StopSiteAttempts() override;
    void ResetMdReconnectCounter() override;
    void SetExchangeOffset(const QString& exchange, std::int32_t offsetMs) override;
    std::int32_t ExchangeMillisOfDay(const QString& exchange) const override;
    void NewTradeDate(int tradeDate) override;
    int ActiveTradePage() const override { return activePage.load(); }
    bool ShowHoldChecked() const override { return showHold.load(); }
    bool HoldByHedgeChecked() const override { return holdByHedge.load(); }

    // Snapshots.
    std::vector<RecordedLine> lines() const;
    std::vector<QString> eventLines() const;
    std::vector<RecordedMessage> messages() const;
    std::vector<QString> sounds() const;       // "entrust:<status>" or "sound:<id>"
    std::vector<QString> prompts() const;      // "caption|text"
    std::vector<PluginPacket> forwards() const;
    std::vector<RecordedHandOff> handOffs() const;
    std::vector<Grid> refreshes() const;
    std::vector<RecordedEvent> events() const;
    std::vector<QString> hostCalls() const;    // "reconnect", "link:trade:1", "newdate:20260106" ...
    std::vector<std::pair<QString, std::int32_t>> offsets() const;
    int countMessages(int message) const;
    int countRefreshes(Grid grid) const;
    int countHostCalls(const QString& call) const;
    bool terminated() const { return terminated_.load(); }
    void clear();

    // Called after every recorded item (tests wait on it).
    std::function<void()> onRecord;

    std::atomic<bool> loginWindowOpen{false};
    std::atomic<bool> passwordWindowOpen{false};
    std::atomic<int> activePage{0};
    std::atomic<bool> showHold{false};
    std::atomic<bool> holdByHedge{false};
    std::atomic<std::int32_t> exchangeMillis{0};
    // Skip recording of plug-in forwards, quote pushes and quote events (benchmarks).
    std::atomic<bool> quiet{false};
    // Whether the ports stand for a host with an active plug-in.
    std::atomic<bool> pluginsActive{true};

private:
    void touched();

    mutable std::mutex mutex_;
    std::vector<RecordedLine> lines_;
    std::vector<QString> eventLines_;
    std::vector<RecordedMessage> messages_;
    std::vector<QString> sounds_;
    std::vector<QString> prompts_;
    std::vector<PluginPacket> forwards_;
    std::vector<RecordedHandOff> handOffs_;
    std::vector<Grid> refreshes_;
    std::vector<RecordedEvent> events_;
    std::vector<QString> hostCalls_;
    std::vector<std::pair<QString, std::int32_t>> offsets_;
    std::atomic<bool> terminated_{false};
};

}  // namespace pravex::session
