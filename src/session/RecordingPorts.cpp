/*
 * Each port call appends one item to its own list under a single mutex and then fires onRecord.
 * The getters return copies taken under the same lock, so a test thread can read while session
 * threads record. The quiet flag drops forwards, pushes and quote events. The public atomics
 * supply the host state that a session asks for.
 */
#include "session/RecordingPorts.h"

#include <algorithm>

namespace pravex::session {

// The lock is released before touched(), so an onRecord callback may call the snapshot getters,
// which take the same non-recursive mutex, without deadlocking. The do-while wrapper makes the
// macro a single statement.
#define PRAVEX_RECORD(stmt)                  \
    do {                                     \
        {                                    \
            std::lock_guard lock(mutex_);    \
            stmt;                            \
        }                                    \
        touched();                           \
    } while (0)

// onRecord is read without the mutex, so it must be set before any thread records.
void RecordingPorts::touched() {
    if (onRecord) onRecord();
}

void RecordingPorts::ShowLine(Line line, const QString& text, bool ok) { PRAVEX_RECORD(lines_.push_back({line, text, ok})); }
void RecordingPorts::EventLine(const QString& text, bool error) {
    // Each line gets the prefix "E|" for errors and "I|" otherwise, e.g. "E|link lost".
    PRAVEX_RECORD(eventLines_.push_back((error ? QStringLiteral("E|") : QStringLiteral("I|")) + text));
}
void RecordingPorts::Post(Window target, int message, std::intptr_t lParam) {
    PRAVEX_RECORD(messages_.push_back({target, message, lParam}));
}
void RecordingPorts::PlayEntrustSound(char status) {
    // The status char becomes the suffix, e.g. '3' gives "entrust:3".
    PRAVEX_RECORD(sounds_.push_back(QStringLiteral("entrust:") + QChar::fromLatin1(status)));
}
void RecordingPorts::PlaySound(int soundId) { PRAVEX_RECORD(sounds_.push_back(QStringLiteral("sound:%1").arg(soundId))); }
void RecordingPorts::MessageBox(const QString& text, const QString& caption, PromptIcon) {
    PRAVEX_RECORD(prompts_.push_back(caption + QLatin1Char('|') + text));
}
// terminated_ is atomic, so only the callback runs outside it, and clear() never resets this flag.
void RecordingPorts::Terminate() {
    terminated_ = true;
    touched();
}
void RecordingPorts::Forward(const PluginPacket& packet) {
    // Under quiet nothing is stored and onRecord does not fire.
    if (quiet) return;
    PRAVEX_RECORD(forwards_.push_back(packet));
}
void RecordingPorts::SendCommand(const char* library, int command, int eventKind, const QByteArray& record) {
    PRAVEX_RECORD(handOffs_.push_back({QStringLiteral("%1 %2/%3").arg(QLatin1String(library)).arg(command).arg(eventKind), record}));
}
void RecordingPorts::Push(const char* library, int pushId, int pushKind, const QByteArray& record) {
    if (quiet) return;
    // library is read only when it is not null; a null library becomes the target "*".
    const QString target = library ? QLatin1String(library) : QStringLiteral("*");
    PRAVEX_RECORD(handOffs_.push_back({QStringLiteral("push %1 %2/%3").arg(target).arg(pushId).arg(pushKind), record}));
}
void RecordingPorts::RefreshGrid(Grid grid) { PRAVEX_RECORD(refreshes_.push_back(grid)); }
void RecordingPorts::Notify(WindowEvent event, const QByteArray& data) {
    // Only the two quote events are dropped under quiet; every other window event is still
    // recorded.
    if (quiet && (event == WindowEvent::QuoteUpdated || event == WindowEvent::CombQuoteUpdated)) return;
    PRAVEX_RECORD(events_.push_back({event, data}));
}
void RecordingPorts::EnableReconnectTimer() { PRAVEX_RECORD(hostCalls_.push_back(QStringLiteral("reconnect"))); }
void RecordingPorts::SetLinkPicture(bool trading, bool connected) {
    // For example, trading true and connected false give "link:trade:0".
    PRAVEX_RECORD(hostCalls_.push_back(QStringLiteral("link:%1:%2").arg(trading ? "trade" : "md").arg(connected ? 1 : 0)));
}
void RecordingPorts::DisConnectSite() { PRAVEX_RECORD(hostCalls_.push_back(QStringLiteral("disconnectsite"))); }
void RecordingPorts::StopSiteAttempts() { PRAVEX_RECORD(hostCalls_.push_back(QStringLiteral("stopsite"))); }
void RecordingPorts::ResetMdReconnectCounter() { PRAVEX_RECORD(hostCalls_.push_back(QStringLiteral("resetmdcounter"))); }
void RecordingPorts::SetExchangeOffset(const QString& exchange, std::int32_t offsetMs) {
    PRAVEX_RECORD(offsets_.emplace_back(exchange, offsetMs));
}
// Returns the test-set exchangeMillis for every exchange; the name is ignored.
std::int32_t RecordingPorts::ExchangeMillisOfDay(const QString&) const { return exchangeMillis.load(); }
void RecordingPorts::NewTradeDate(int tradeDate) {
    PRAVEX_RECORD(hostCalls_.push_back(QStringLiteral("newdate:%1").arg(tradeDate)));
}

// Each getter copies its list under the lock, so the copy stays valid while recording goes on.
std::vector<RecordedLine> RecordingPorts::lines() const { std::lock_guard l(mutex_); return lines_; }
std::vector<QString> RecordingPorts::eventLines() const { std::lock_guard l(mutex_); return eventLines_; }
std::vector<RecordedMessage> RecordingPorts::messages() const { std::lock_guard l(mutex_); return messages_; }
std::vector<QString> RecordingPorts::sounds() const { std::lock_guard l(mutex_); return sounds_; }
std::vector<QString> RecordingPorts::prompts() const { std::lock_guard l(mutex_); return prompts_; }
std::vector<PluginPacket> RecordingPorts::forwards() const { std::lock_guard l(mutex_); return forwards_; }
std::vector<RecordedHandOff> RecordingPorts::handOffs() const { std::lock_guard l(mutex_); return handOffs_; }
std::vector<Grid> RecordingPorts::refreshes() const { std::lock_guard l(mutex_); return refreshes_; }
std::vector<RecordedEvent> RecordingPorts::events() const { std::lock_guard l(mutex_); return events_; }
std::vector<QString> RecordingPorts::hostCalls() const { std::lock_guard l(mutex_); return hostCalls_; }
std::vector<std::pair<QString, std::int32_t>> RecordingPorts::offsets() const { std::lock_guard l(mutex_); return offsets_; }

// Counts run under the lock over everything recorded since the last clear().
int RecordingPorts::countMessages(int message) const {
    std::lock_guard l(mutex_);
    return int(std::count_if(messages_.begin(), messages_.end(), [&](const RecordedMessage& m) { return m.message == message; }));
}
int RecordingPorts::countRefreshes(Grid grid) const {
    std::lock_guard l(mutex_);
    return int(std::count(refreshes_.begin(), refreshes_.end(), grid));
}
int RecordingPorts::countHostCalls(const QString& call) const {
    std::lock_guard l(mutex_);
    return int(std::count(hostCalls_.begin(), hostCalls_.end(), call));
}

// Empties every list but leaves terminated_, the public atomics and onRecord as they are.
void RecordingPorts::clear() {
    std::lock_guard l(mutex_);
    lines_.clear();
    eventLines_.clear();
    messages_.clear();
    sounds_.clear();
    prompts_.clear();
    forwards_.clear();
    handOffs_.clear();
    refreshes_.clear();
    events_.clear();
    hostCalls_.clear();
    offsets_.clear();
}

}  // namespace pravex::session
