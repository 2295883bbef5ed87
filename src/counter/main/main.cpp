// pravex-counter: the simulated counter stand-alone, and its admin command.
//
//   pravex-counter [--home DIR] [--config FILE]            run until SIGINT/SIGTERM
//   pravex-counter [--home DIR] [--config FILE] admin CMD   send one control command
//   pravex-counter [--config FILE] hash-password            PasswordHash for a password read from stdin
//   pravex-counter --help | --version
#include "base/BuildInfo.h"
#include "base/Home.h"
#include "base/InfoOption.h"
#include "base/ProgramLayout.h"
#include "counter/ConfigSeed.h"
#include "counter/CounterConfig.h"
#include "counter/PasswordHash.h"
#include "counter/SimulatedCounter.h"
#include "counter/loginsvr/SiteServers.h"
#include "net/ClientConnection.h"
#include "vendor/PasswordEncoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

using namespace pravex;
using namespace pravex::counter;

namespace {

constexpr const char* kUsage =
    "usage: pravex-counter [--home DIR] [--config FILE]\n"
    "       pravex-counter [--home DIR] [--config FILE] admin <command...>\n"
    "       pravex-counter [--config FILE] hash-password   (reads the password from stdin)\n"
    "       pravex-counter --help | --version\n";

constexpr const char* kHelp =
    "\n"
    "The simulated counter of Pravex, stand-alone: several terminals share one\n"
    "simulated market. Runs until SIGINT or SIGTERM.\n"
    "\n"
    "  --home DIR     folder of the database and, by default, of counter.ini\n"
    "                 (else PRAVEX_HOME, the executable's folder when writable,\n"
    "                 otherwise ~/.local/share/pravex)\n"
    "  --config FILE  configuration to use instead of <home>/counter.ini; without\n"
    "                 it a missing <home>/counter.ini is created from the shipped\n"
    "                 sample, owner-only, with a random admin token in place of\n"
    "                 the sample's\n"
    "  admin CMD      send one command to the running counter's admin port\n"
    "  hash-password  print the PasswordHash line for a password read from stdin\n"
    "\n"
    "See pravex-counter(1).\n";

// Exit code 2 marks a usage error, the same code a configuration that fails to load gives.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// The home's counter.ini; on first start it is made from the shipped sample.
QString homeConfig(const QString& home) {
    // The path is returned even when seeding fails or there is no sample, so the later load
    // reports the missing or unreadable file.
    const QString path = QDir(home).filePath(QStringLiteral("counter.ini"));
    const QString sample = ProgramLayout::current().resDir() + QStringLiteral("/counter/counter.ini");
    QString error;
    if (!QFileInfo::exists(path) && QFileInfo::exists(sample)) {
        if (seedCounterConfig(sample, path, &error))
            std::fprintf(stderr, "pravex-counter: created %s from %s\n", path.toUtf8().constData(),
                         sample.toUtf8().constData());
        else
            std::fprintf(stderr, "pravex-counter: %s\n", error.toUtf8().constData());
    }
    return path;
}

// Hands the connection's callbacks to runAdmin, which waits on cv. connected is set once the
// connection is up. done is set by the first reply frame, or by a disconnect that comes before any
// reply.
class AdminClient : public net::ClientHandler {
public:
    void onConnected() override {
        std::lock_guard g(mu);
        connected = true;
        cv.notify_all();
    }
    void onFrame(net::Frame& f) override {
        std::lock_guard g(mu);
        reply = QString::fromUtf8(f.record);
        done = true;
        cv.notify_all();
    }
    void onDisconnected(int reason, const std::string& text) override {
        std::lock_guard g(mu);
        // A disconnect after the reply keeps that reply. Only a disconnect before one replaces it
        // with an ERR line.
        if (!done)
            reply = QStringLiteral("ERR connection lost (%1) %2").arg(reason).arg(QString::fromStdString(text));
        done = true;
        cv.notify_all();
    }
    std::mutex mu;
    std::condition_variable cv;
    bool connected = false, done = false;
    QString reply;
};

int runAdmin(const CounterConfig& cfg, const QStringList& words) {
    // Both AdminToken and AdminPort are required. Without them the command is treated as a usage
    // problem (exit 2), not as a connection failure.
    if (cfg.adminToken.isEmpty() || cfg.adminPort == 0) {
        std::fprintf(stderr, "admin: the configuration has no AdminPort/AdminToken\n");
        return 2;
    }
    AdminClient h;
    net::ClientConnection c(&h);
    net::ClientSettings s;
    s.address = QStringLiteral("%1:%2").arg(cfg.listenHost).arg(cfg.adminPort).toStdString();
    c.start(s);
    std::unique_lock lk(h.mu);
    // Waits at most 10 s. The command fails if the wait times out or if the connection dropped
    // (done) before it ever connected.
    if (!h.cv.wait_for(lk, std::chrono::seconds(10), [&] { return h.connected || h.done; }) || !h.connected) {
        std::fprintf(stderr, "admin: cannot reach %s\n", s.address.c_str());
        return 1;
    }
    lk.unlock();
    // The record is the token, a newline, then the words joined by single spaces. With token "t"
    // and words ["a", "b"] it becomes "t\na b".
    QByteArray rec = cfg.adminToken.toUtf8() + '\n' + words.join(QLatin1Char(' ')).toUtf8();
    c.send(net::Frame::request(std::uint32_t(kAdminCommandFunction), 1, rec.constData(), std::size_t(rec.size())));
    lk.lock();
    // The wait result is not checked. After 30 s with no reply, the reply is still empty, so an
    // empty line is printed and the exit code is 1.
    h.cv.wait_for(lk, std::chrono::seconds(30), [&] { return h.done; });
    std::printf("%s\n", h.reply.toUtf8().constData());
    // Only a reply that begins with "OK" gives exit code 0.
    return h.reply.startsWith(QLatin1String("OK")) ? 0 : 1;
}

int hashPassword(const CounterConfig& cfg) {
    std::string line;
    // Reads a single line from stdin, without its newline, so an empty input hashes the empty
    // password.
    std::getline(std::cin, line);
    if (!cfg.passwordKey.isEmpty())
        setPasswordKey(cfg.passwordKey);
    EncodedPassword enc = encodePassword(QByteArray::fromStdString(line));
    // Each run draws a new salt, so the same password gives a different line every time.
    const QString salt = PasswordHash::newSalt();
    const QString hash = PasswordHash::hash(QString::fromLatin1(enc.data(), qsizetype(enc.size())), salt);
    std::printf("PasswordHash=%s:%s\n", salt.toLatin1().constData(), hash.toLatin1().constData());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Help and version are answered before Qt starts or any configuration is read, so they work
    // without a home or a config file.
    switch (findInfoOption(argc, argv)) {
    case InfoOption::Help:
        std::printf("%s%s", kUsage, kHelp);
        return 0;
    case InfoOption::Version:
        std::printf("pravex-counter %s\n", build::kVersion);
        return 0;
    case InfoOption::None:
        break;
    }
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString home = Home::resolve(args, QCoreApplication::applicationDirPath());
    QString configPath;
    QStringList rest;
    // --home was already taken by Home::resolve, so the loop only skips it and its value. A
    // trailing --home or --config with no value falls into rest and ends in usage().
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--home") && i + 1 < args.size()) {
            ++i;
        } else if (args[i] == QLatin1String("--config") && i + 1 < args.size()) {
            configPath = args[++i];
        } else {
            rest << args[i];
        }
    }
    // Only the default home config is seeded from the sample. An explicit --config file is used as
    // given.
    if (configPath.isEmpty())
        configPath = homeConfig(home);

    CounterConfig cfg;
    QString error;
    if (!CounterConfig::load(configPath, cfg, &error)) {
        std::fprintf(stderr, "pravex-counter: %s\n", error.toUtf8().constData());
        return 2;
    }
    if (!rest.isEmpty() && rest[0] == QLatin1String("admin"))
        return rest.size() > 1 ? runAdmin(cfg, rest.mid(1)) : usage();
    if (!rest.isEmpty() && rest[0] == QLatin1String("hash-password"))
        return hashPassword(cfg);
    if (!rest.isEmpty())
        return usage();

    // Signals are taken by sigwait below, not by the worker threads.
    sigset_t set;
    // The signals are blocked before any server thread exists. New threads inherit the mask, so
    // SIGINT and SIGTERM stay pending for sigwait instead of being delivered to a worker thread.
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    SimulatedCounter counter(cfg, home);
    if (!counter.start(&error)) {
        std::fprintf(stderr, "pravex-counter: %s\n", error.toUtf8().constData());
        return 1;
    }
    // Terminals reach the fronts through a site: the login server (a site
    // of kind "LoginSvr") or the name server ("Vorn") on the same address.
    loginsvr::SiteServersConfig sites;
    sites.tradeAddress = counter.tradeAddress();
    sites.mdAddress = counter.mdAddress();
    sites.listenHost = cfg.listenHost;
    sites.loginPort = cfg.loginPort;
    sites.namePort = cfg.namePort;
    loginsvr::SiteServers siteServers;
    if (!siteServers.start(sites, &error)) {
        std::fprintf(stderr, "pravex-counter: login or name server: %s\n", error.toUtf8().constData());
        // The counter is already running at this point, so it is stopped before the exit.
        counter.stop();
        return 1;
    }
    std::printf("pravex-counter: trading front %s, market data %s", counter.tradeAddress().toUtf8().constData(),
                counter.mdAddress().toUtf8().constData());
    // The admin and update parts are printed only when their ports are nonzero.
    if (counter.adminPort())
        std::printf(", admin port %u", unsigned(counter.adminPort()));
    if (counter.updatePort())
        std::printf(", update service %s:%u", cfg.listenHost.toUtf8().constData(), unsigned(counter.updatePort()));
    std::printf(", login server %s:%u, name server %s:%u", cfg.listenHost.toUtf8().constData(),
                unsigned(siteServers.loginPort()), cfg.listenHost.toUtf8().constData(), unsigned(siteServers.namePort()));
    std::printf(", trade date %d\n", counter.engine().tradeDate());
    // The flush makes the line appear at once even when stdout is a pipe or a file.
    std::fflush(stdout);
    int sig = 0;
    // Blocks until SIGINT or SIGTERM. The site servers are then stopped before the counter whose
    // fronts they point at.
    sigwait(&set, &sig);
    std::printf("pravex-counter: stopping (signal %d)\n", sig);
    siteServers.stop();
    counter.stop();
    return 0;
}
