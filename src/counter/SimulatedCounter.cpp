/*
 * Assembles the simulated counter from its configuration. start opens the store and engine and
 * seeds accounts, bank bindings and history. It then brings up the trading, market-data and
 * optional update and admin fronts, and starts the market thread; stop takes them down in reverse
 * order. The market thread calls tick on a fixed schedule, feeding replayed rows or random steps
 * through the engine. It publishes the resulting pushes through the trading front and the changed
 * quotes through the market-data front. AdminFront turns authorised text frames into calls of
 * command, which drives prices, faults, messages and the trading day.
 */
#include "counter/SimulatedCounter.h"

#include "base/Clock.h"
#include "base/TextScrambler.h"
#include "vendor/records/Proxy.h"
#include "counter/Errors.h"
#include "counter/PasswordHash.h"
#include "vendor/PasswordEncoding.h"

#include <QDate>
#include <QDir>
#include <openssl/crypto.h>

#include <chrono>

namespace pravex::counter {

// --- Admin front ---------------------------------------------------------------

class AdminFront : public net::ServerHandler {
public:
    // Holds a reference to the counter, which has to outlive the front; the server reports its
    // frames back to this object.
    AdminFront(SimulatedCounter& counter, QByteArray token) : counter_(counter), token_(std::move(token)), server_(this) {}
    ~AdminFront() override { server_.stop(); }
    bool start(const std::string& host, std::uint16_t port, std::string& error) {
        net::ServerSettings s;
        s.host = host;
        s.port = port;
        return server_.start(s, error);
    }
    std::uint16_t port() const { return server_.port(); }

    void onFrame(net::ConnectionId id, net::Frame& f) override {
        QString reply;
        try {
            // The record is the token, a newline, then the command text. Without a newline the
            // token is empty and cannot match the configured one, which start requires to be
            // non-empty.
            const int nl = f.record.indexOf('\n');
            const QByteArray token = nl < 0 ? QByteArray() : f.record.left(nl);
            // Lengths are compared first because CRYPTO_memcmp reads the same number of bytes from
            // both sides. Its running time does not depend on where the bytes differ.
            if (f.functionId != std::uint32_t(kAdminCommandFunction))
                reply = QStringLiteral("ERR unknown function");
            else if (token.size() != token_.size() ||
                     CRYPTO_memcmp(token.constData(), token_.constData(), std::size_t(token_.size())) != 0)
                reply = QStringLiteral("ERR not authorised");
            else
                reply = counter_.command(QString::fromUtf8(f.record.mid(nl + 1)));
        } catch (const std::exception& e) {
            // A command that throws still gets an answer, so the client is not left waiting.
            qWarning("AdminFront::onFrame: %s", e.what());
            reply = QStringLiteral("ERR internal error");
        }
        const QByteArray bytes = reply.toUtf8();
        net::AnswerInfo info;
        // Only replies that begin with OK count as success in the answer's error id.
        info.errorId = reply.startsWith(QLatin1String("OK")) ? 0 : 1;
        server_.send(id, net::Frame::answerTo(f, bytes.constData(), std::size_t(bytes.size()), info, true));
    }

private:
    SimulatedCounter& counter_;
    QByteArray token_;
    net::FrameServer server_;
};

// --- Counter ---------------------------------------------------------------------

namespace {

// Counts weekend days forward to the next Monday: a Saturday moves two days and a Sunday one. The
// result is written as yyyymmdd.
int defaultTradeDate(const IClock& clock) {
    QDate d = clock.now().date();
    while (d.dayOfWeek() >= 6)
        d = d.addDays(1);
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// The encoded form the terminal sends for a password; empty stays empty.
QString encoded(const QString& clear) {
    if (clear.isEmpty())
        return QString();
    const EncodedPassword enc = encodePassword(clear.toUtf8());
    return QString::fromLatin1(enc.data(), qsizetype(enc.size()));
}

// The agents' books as counter.ini lists them. A client's password is its
// demo password scrambled as an agent's terminal hands it over; a client
// without one (or one too long for the record) is listed without a password.
QHash<QString, ProxyAgentBook> proxySeeds(const CounterConfig& config) {
    // Demo passwords by account, so each client an agent lists can be looked up by its account
    // number.
    QHash<QString, QString> passwords;
    for (const auto& a : config.accounts) passwords.insert(a.info.account, a.password);
    QHash<QString, ProxyAgentBook> books;
    for (const auto& a : config.accounts) {
        if (a.proxyGroups.isEmpty()) continue;
        ProxyAgentBook& book = books[a.info.account];
        for (const auto& g : a.proxyGroups) {
            book.groups.push_back({g.no, g.name});
            for (const QString& client : g.clients) {
                QByteArray scrambled;
                QByteArray clear = passwords.value(client).toUtf8();
                // The clear bytes are wiped right after scrambling. A client with no configured
                // password keeps an empty scrambled value.
                if (!clear.isEmpty()) scrambled = SeedScrambler().encodeBytes(clear);
                OPENSSL_cleanse(clear.data(), std::size_t(clear.size()));
                if (scrambled.size() > qsizetype(sizeof(CFutuProxyClientField::Password))) scrambled.clear();
                book.clients.push_back({client, g.no, scrambled});
            }
        }
    }
    return books;
}

}  // namespace

// Without a clock, the system clock singleton is used; without a table, start builds the default
// one for the trade date.
SimulatedCounter::SimulatedCounter(CounterConfig config, QString home, const IClock* clock,
                                   std::optional<InstrumentTable> table)
    : config_(std::move(config)),
      home_(std::move(home)),
      clock_(clock ? *clock : static_cast<const IClock&>(SystemClock::instance())),
      table_(std::move(table)) {}

// Destruction stops the market thread and all fronts first.
SimulatedCounter::~SimulatedCounter() { stop(); }

// The terminal sends bank and fund passwords encoded, as the login password.
void SimulatedCounter::seedBankSide(const AccountConfig& a) {
    QVector<std::pair<BankBinding, QString>> banks;
    for (const auto& b : a.banks)
        banks.push_back({b.binding, encoded(b.password)});
    engine_->seedBankSide(a.info.account, encoded(a.fundPassword), banks, a.optionBalance, a.usdBalance);
}

bool SimulatedCounter::start(QString* error) {
    // A second start on a running counter does nothing and reports success.
    if (running_)
        return true;
    try {
        const int tradeDate = config_.tradeDate ? config_.tradeDate : defaultTradeDate(clock_);
        QString dbPath = config_.database;
        // A relative database path is placed under the home directory, which is created if needed.
        // The in-memory name passes through unchanged.
        if (dbPath != QLatin1String(":memory:") && QDir::isRelativePath(dbPath)) {
            QDir().mkpath(home_);
            dbPath = QDir(home_).filePath(dbPath);
        }
        store_ = std::make_unique<CounterStore>(dbPath);
        InstrumentTable table = table_ ? *table_ : InstrumentTable::buildDefault(tradeDate);
        engine_ = std::make_unique<CounterEngine>(std::move(table), tradeDate, store_.get(), clock_, config_.seed);
        // Stored state is loaded before the accounts are seeded, so hasAccount below sees accounts
        // from earlier runs.
        engine_->loadFromStore();
        engine_->setMaxLoginFailures(config_.maxLoginFailures);
        if (!config_.passwordKey.isEmpty())
            setPasswordKey(config_.passwordKey);
        for (const auto& a : config_.accounts) {
            AccountInfo info = a.info;
            QString credential;
            if (!a.passwordHash.isEmpty()) {
                // A configured hash is written as salt:hash. Its two parts become the account's
                // salt and hash, and no clear credential is passed.
                info.salt = a.passwordHash.section(QLatin1Char(':'), 0, 0);
                info.passwordHash = a.passwordHash.section(QLatin1Char(':'), 1, 1);
            } else {
                // The terminal sends the encoded form; that is what the hash covers.
                credential = encoded(a.password);
            }
            // A configured hash always wins; a clear demo password is applied
            // only when the account is new.
            const bool fresh = !engine_->hasAccount(info.account);
            engine_->ensureAccount(info, credential, !a.passwordHash.isEmpty());
            seedBankSide(a);
            // Past days only for a new account: a kept database has its own.
            if (fresh)
                engine_->seedHistory(info.account, a.historyDays);
        }
        engine_->setBankRules(config_.bank);
        // Each configured refusal is handed to the fault injector for its function id.
        for (const auto& [fid, e] : config_.refusals)
            faults_.refuseNext(fid, e);
        faults_.setAnswerDelayMs(config_.answerDelayMs);
        if (!config_.replayFile.isEmpty()) {
            QString path = QDir::isRelativePath(config_.replayFile) ? QDir(home_).filePath(config_.replayFile)
                                                                    : config_.replayFile;
            QString e;
            // A replay file that cannot be loaded fails the whole start. With none configured, the
            // random walk drives the market.
            if (!replay_.load(path, &e))
                throw std::runtime_error(e.toStdString());
        }

        const std::string host = config_.listenHost.toStdString();
        std::string e;
        md_ = std::make_unique<MdFront>(*engine_);
        trading_ = std::make_unique<TradingFront>(*engine_, faults_);
        // Every trade moves its contract's quote: publish it after the pushes.
        trading_->setTradedHook([md = md_.get()](const QStringList& codes) { md->publishQuotes(codes); });
        TradingFrontSettings ts;
        ts.host = host;
        ts.port = config_.tradePort;
        ts.counterVersion = config_.counterVersion;
        ts.notice = config_.notice;
        ts.historyPageRows = config_.historyPageRows;
        for (const auto& a : config_.accounts)
            ts.notes.insert(a.info.account, a.notes);
        ts.proxies = proxySeeds(config_);
        // The message board does its storage work through the engine's withStore.
        messages_.attach([engine = engine_.get()](const std::function<void(CounterStore&)>& work) { engine->withStore(work); });
        trading_->setMessageBoard(&messages_);
        // The configured messages are posted once, into a new database.
        if (messages_.empty())
            for (const auto& m : config_.messages)
                postMessage(m.account, m.kind, m.title, m.content);
        if (!trading_->start(ts, e))
            throw std::runtime_error("trading front: " + e);
        if (!md_->start(host, config_.mdPort, e))
            throw std::runtime_error("market-data front: " + e);
        if (!config_.updateDir.isEmpty()) {
            // A relative update directory is resolved against the home directory.
            update_ = std::make_unique<UpdateFront>(QDir(home_).filePath(config_.updateDir));
            for (const auto& [name, text] : config_.updateFaults) {
                UpdateFault fault;
                // An update fault text that does not parse fails the start, and the error names
                // the entry.
                if (!parseUpdateFault(text, fault))
                    throw std::runtime_error(QStringLiteral("[UpdateFault] %1=%2 is not a fault").arg(name, text).toStdString());
                update_->setFault(name, fault);
            }
            if (!update_->start(host, config_.updatePort, e))
                throw std::runtime_error("update front: " + e);
        }
        if (!config_.adminToken.isEmpty()) {
            // Anybody who read the sample, or can try a few thousand tokens,
            // would otherwise drive the counter through its admin port.
            if (config_.adminToken == QLatin1String(kSampleAdminToken) ||
                config_.adminToken.size() < kMinAdminTokenLength)
                throw std::runtime_error(QStringLiteral("admin front: AdminToken must be a secret of your own of at "
                                                        "least %1 characters, not the sample's placeholder; leave it "
                                                        "empty for no admin port")
                                             .arg(kMinAdminTokenLength)
                                             .toStdString());
            // The front keeps its own UTF-8 copy of the token for the comparison.
            admin_ = std::make_unique<AdminFront>(*this, config_.adminToken.toUtf8());
            if (!admin_->start(host, config_.adminPort, e))
                throw std::runtime_error("admin front: " + e);
        }
    } catch (const std::exception& ex) {
        // Any failure tears down whatever was already built through stop, so a failed start leaves
        // no front listening and running_ false.
        if (error)
            *error = QString::fromStdString(ex.what());
        stop();
        return false;
    }
    // The flags are set before the thread starts, so the loop does not see the stop request left
    // by an earlier stop.
    stopping_ = false;
    running_ = true;
    market_ = std::thread([this] { marketLoop(); });
    return true;
}

void SimulatedCounter::stop() {
    {
        // Setting the flag under the loop mutex means the market thread either sees it before it
        // waits or is woken by the notify that follows.
        std::lock_guard g(loopMu_);
        stopping_ = true;
    }
    loopCv_.notify_all();
    // The thread is joined before anything is torn down, because tick uses the engine and both
    // fronts.
    if (market_.joinable())
        market_.join();
    // With nothing started, every reset does nothing, so this also runs after a failed start and
    // from the destructor.
    admin_.reset();
    update_.reset();
    // The trading front publishes quotes through the market-data front: it goes first.
    trading_.reset();
    md_.reset();
    // The engine goes before the store it was given a pointer to.
    engine_.reset();
    store_.reset();
    running_ = false;
}

// Each port reads 0 while its front is not running.
std::uint16_t SimulatedCounter::tradePort() const { return trading_ ? trading_->port() : 0; }
std::uint16_t SimulatedCounter::mdPort() const { return md_ ? md_->port() : 0; }
std::uint16_t SimulatedCounter::adminPort() const { return admin_ ? admin_->port() : 0; }
std::uint16_t SimulatedCounter::updatePort() const { return update_ ? update_->port() : 0; }
// The address uses the configured listen host with the port actually bound.
QString SimulatedCounter::tradeAddress() const {
    return QStringLiteral("%1:%2").arg(config_.listenHost).arg(tradePort());
}
QString SimulatedCounter::mdAddress() const { return QStringLiteral("%1:%2").arg(config_.listenHost).arg(mdPort()); }

void SimulatedCounter::setMarketRunning(bool on) {
    // The notify wakes the loop from its waits, so switching on or off takes effect without
    // waiting out the current interval.
    marketOn_ = on;
    loopCv_.notify_all();
}

void SimulatedCounter::marketLoop() {
    using Clock = std::chrono::steady_clock;
    // The lock is held except while a step runs, so stop and setMarketRunning are never blocked
    // behind tick.
    std::unique_lock lk(loopMu_);
    // Steps are due at fixed times, not an interval after the last step
    // ended: the market moves at the configured pace whatever a step costs.
    // A loop more than one step behind starts its schedule again from now
    // instead of catching up in a burst.
    Clock::time_point due{};
    while (!stopping_) {
        const int interval = config_.quoteIntervalMs;
        // While paused or with no interval, the loop polls every 100 ms and forgets its schedule,
        // so resuming starts one interval from then.
        if (interval <= 0 || !marketOn_) {
            loopCv_.wait_for(lk, std::chrono::milliseconds(100));
            due = {};
            continue;
        }
        const auto step = std::chrono::milliseconds(interval);
        const auto now = Clock::now();
        // With a 500 ms interval started at T, steps are due at T+500, T+1000 and so on. A step
        // ending at T+1600 is more than one interval past T+1000, so the next is due at T+2100,
        // not at once.
        due = due == Clock::time_point{} || now - due > step ? now + step : due + step;
        while (!stopping_ && marketOn_ && Clock::now() < due) loopCv_.wait_until(lk, due);
        if (stopping_ || !marketOn_)
            continue;
        lk.unlock();
        try {
            tick();
        } catch (const std::exception& e) {
            // A failing step is logged and the schedule carries on.
            qWarning("SimulatedCounter::marketLoop: %s", e.what());
        }
        lk.lock();
    }
}

void SimulatedCounter::tick() {
    QStringList changed;
    // A loaded replay replaces the random walk on every tick.
    if (!replay_.empty()) {
        const auto batch = replay_.nextBatch();
        // The engine changes happen inside publishFrom, which receives the order and trade events
        // they produce. changed is filled there by reference.
        trading_->publishFrom([&] {
            Events ev;
            for (const auto& row : batch) {
                const Instrument inst = engine_->instrument(row.code);
                // Rows for unknown codes or for combination contracts are skipped.
                if (inst.code.isEmpty() || inst.kind == InstrumentKind::Combination)
                    continue;
                // The current quote, if any, is the base the row is laid over, so open, high and
                // low carry across batches.
                auto prev = engine_->quote(row.code);
                ev += engine_->setQuote(QuoteReplay::toQuote(row, inst, prev ? &*prev : nullptr));
                changed << row.code;
            }
            return ev;
        });
    } else {
        trading_->publishFrom([&] { return engine_->stepMarket(&changed); });
    }
    // Quotes are published after the trading pushes, and only for the contracts this tick changed.
    md_->publishQuotes(changed);
}

// A manual step, as the step command asks for, takes the same path as a scheduled tick.
void SimulatedCounter::stepMarket() { tick(); }

void SimulatedCounter::movePrice(const QString& code, double price) {
    trading_->publishFrom([&] { return engine_->movePrice(code, price); });
    md_->publishQuotes({code});
}

void SimulatedCounter::setQuote(const Quote& q) {
    trading_->publishFrom([&] { return engine_->setQuote(q); });
    md_->publishQuotes({q.code});
}

void SimulatedCounter::rollDay(int newTradeDate) {
    trading_->publishFrom([&] { return engine_->rollDay(newTradeDate); });
    // A new day republishes every quote the engine holds.
    md_->publishQuotes(engine_->quoteCodes());
}

int SimulatedCounter::dropConnections(const QString& account, int reason, const QString& text) {
    int n = trading_->drop(account, reason, text);
    // An empty account means every session, so market-data connections are dropped too, and the
    // count covers both fronts.
    if (account.isEmpty())
        n += md_->drop(reason, text);
    return n;
}

CounterMessage SimulatedCounter::postMessage(const QString& account, char kind, const QString& title,
                                            const QString& content) {
    // The clock's date and time go to the board as yyyymmdd and hhmmss numbers.
    const QDateTime now = clock_.now();
    const QDate d = now.date();
    const QTime t = now.time();
    CounterMessage m = messages_.post(account, kind, title, content, d.year() * 10000 + d.month() * 100 + d.day(),
                                      t.hour() * 10000 + t.minute() * 100 + t.second());
    // The message is pushed to sessions only when the trading front exists.
    if (trading_)
        trading_->pushMessage(m);
    return m;
}

QString SimulatedCounter::command(const QString& line) {
    // Words are split on runs of whitespace, and only the command word is case-insensitive. Each
    // branch also checks its word count, so a wrong count falls through to the unknown-command
    // reply.
    const QStringList a = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString cmd = a.value(0).toLower();
    auto num = [&](int i, bool* ok) { return a.value(i).toDouble(ok); };
    bool ok = true, ok2 = true;
    if (cmd == QLatin1String("price") && a.size() == 3) {
        double p = num(2, &ok);
        // An unknown contract or an unparsed price gives the usage text. The reply carries the
        // last price after the engine has clamped and rounded it.
        if (!ok || engine_->instrument(a[1]).code.isEmpty())
            return QStringLiteral("ERR usage: price <code> <price>");
        movePrice(a[1], p);
        return QStringLiteral("OK %1 %2").arg(a[1]).arg(engine_->quote(a[1])->last);
    }
    if (cmd == QLatin1String("step")) {
        stepMarket();
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("roll")) {
        // Without a date, 0 is passed on. The reply gives the engine's trade date after the roll.
        int d = a.size() > 1 ? a[1].toInt(&ok) : 0;
        if (!ok)
            return QStringLiteral("ERR usage: roll [yyyymmdd]");
        rollDay(d);
        return QStringLiteral("OK %1").arg(engine_->tradeDate());
    }
    if (cmd == QLatin1String("refuse") && a.size() == 3) {
        int fid = a[1].toInt(&ok), e = a[2].toInt(&ok2);
        // Error code 0 is rejected with the usage text.
        if (!ok || !ok2 || e == 0)
            return QStringLiteral("ERR usage: refuse <function id> <error>");
        faults_.refuseNext(fid, e);
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("drop") && a.size() >= 3) {
        int reason = a[2].toInt(&ok);
        if (!ok)
            return QStringLiteral("ERR usage: drop <account|*> <reason> [text]");
        // An asterisk drops every account's sessions. Any words after the reason are joined with
        // single spaces to form the text.
        const QString who = a[1] == QLatin1String("*") ? QString() : a[1];
        int n = dropConnections(who, reason, a.mid(3).join(QLatin1Char(' ')));
        return QStringLiteral("OK %1").arg(n);
    }
    if (cmd == QLatin1String("delay") && a.size() == 2) {
        int ms = a[1].toInt(&ok);
        if (!ok || ms < 0)
            return QStringLiteral("ERR usage: delay <ms>");
        faults_.setAnswerDelayMs(ms);
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("hold") && a.size() == 2) {
        int fid = a[1].toInt(&ok);
        if (!ok)
            return QStringLiteral("ERR usage: hold <function id>");
        faults_.holdAnswersOf(fid);
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("release")) {
        // The reply carries the number that releaseHeldAnswers returns.
        return QStringLiteral("OK %1").arg(trading_->releaseHeldAnswers());
    }
    if (cmd == QLatin1String("duplicate") && a.size() == 2) {
        int n = a[1].toInt(&ok);
        if (!ok)
            return QStringLiteral("ERR usage: duplicate <n>");
        faults_.duplicateNextPushes(n);
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("reorder")) {
        faults_.reorderNextPush();
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("copy") && a.size() == 4) {
        int n = a[3].toInt(&ok);
        if (!ok)
            return QStringLiteral("ERR usage: copy <from> <to> <n>");
        faults_.copyPushes(a[1], a[2], n);
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("refuse-order")) {
        engine_->refuseNextOrderAtExchange();
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("race-cancel")) {
        engine_->raceNextCancel();
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("refuse-cancel")) {
        engine_->refuseNextCancelAtExchange();
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("bankhours") && a.size() == 3) {
        BankRules r = engine_->bankRules();
        r.openTime = a[1].toInt(&ok);
        r.closeTime = a[2].toInt(&ok2);
        // Both times must parse, the open time must not be negative, and the close time must not
        // pass 235959.
        if (!ok || !ok2 || r.openTime < 0 || r.closeTime > 235959)
            return QStringLiteral("ERR usage: bankhours <hhmmss> <hhmmss>");
        engine_->setBankRules(r);
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("unlock") && a.size() == 2)
        return engine_->unlock(a[1]) ? QStringLiteral("OK") : QStringLiteral("ERR no such account");
    if (cmd == QLatin1String("deposit") && a.size() == 3) {
        double v = num(2, &ok);
        // Deposits go only to accounts the engine knows; the amount is any number that parses.
        if (!ok || !engine_->hasAccount(a[1]))
            return QStringLiteral("ERR usage: deposit <account> <amount>");
        engine_->deposit(a[1], v);
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("market") && a.size() == 2) {
        // Any word other than on stops the market.
        setMarketRunning(a[1] == QLatin1String("on"));
        return QStringLiteral("OK");
    }
    if (cmd == QLatin1String("message") && a.size() >= 4 && a[2].size() == 1) {
        // message <account|*> <kind> <title> [| <content>]: the text keeps its own spacing.
        const QString who = a[1] == QLatin1String("*") ? QString() : a[1];
        if (!who.isEmpty() && !engine_->hasAccount(who))
            return QStringLiteral("ERR no such account");
        // Title and content come from the original line from its fourth word on, not from the
        // split words. With "message * 1 Close | Shut at two" the title is Close and the content
        // is Shut at two; without a bar, the title doubles as the content.
        const QString text = line.trimmed().section(QLatin1Char(' '), 3, -1, QString::SectionSkipEmpty);
        const QString title = text.section(QLatin1Char('|'), 0, 0).trimmed();
        const QString content = text.section(QLatin1Char('|'), 1).trimmed();
        const CounterMessage m = postMessage(who, a[2].at(0).toLatin1(), title, content.isEmpty() ? title : content);
        return QStringLiteral("OK %1").arg(m.key());
    }
    if (cmd == QLatin1String("read") && a.size() == 3) {
        // read <account> <key>: whether the account has read the message.
        for (const CounterMessage& m : messages_.forAccount(a[1]))
            if (m.key() == a[2])
                return QStringLiteral("OK %1").arg(m.read ? 1 : 0);
        return QStringLiteral("ERR no such message");
    }
    if (cmd == QLatin1String("status")) {
        return QStringLiteral("OK date=%1 sessions=%2 trade=%3 md=%4")
            .arg(engine_->tradeDate())
            .arg(trading_->sessionCount())
            .arg(tradePort())
            .arg(mdPort());
    }
    // The echoed line is cut to 80 characters.
    return QStringLiteral("ERR unknown command: %1").arg(line.left(80));
}

}  // namespace pravex::counter
