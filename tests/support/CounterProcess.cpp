/*
 * Starts the counter as a child process with fork and execv, hands it a rewritten copy of the
 * sample configuration, and learns its four ports from the first line it prints. Standard output
 * and standard error come back through two pipes. The stderr bytes are kept in stderr_ as they are
 * drained, so errorOutput() still returns them after the pipes close. stop() and kill() reap the
 * child through waitForExit(), which clears pid_, and then close both pipes.
 */
#include "support/CounterProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "support/TempHome.h"

namespace pravex::test {

namespace {

// The sample configuration with free ports, no admin port and the database given.
QByteArray testConfig(const QString& database) {
    // An unreadable sample gives empty bytes, and start() reports that as a failed write because
    // nothing gets written.
    QFile f(sourceDir() + QStringLiteral("/res/counter/counter.ini"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray ini = f.readAll();
    static const char* const kZero[] = {"TradePort", "MdPort", "AdminPort", "LoginPort", "NamePort"};
    QByteArray out;
    // Every AdminToken, Database and port key is dropped, in every section. Right after the
    // [Counter] header the ports are set to 0 and Database to `database`, so each key appears once
    // with the test's value.
    for (QByteArray line : ini.split('\n')) {
        const QByteArray key = line.left(line.indexOf('='));
        bool drop = key == "AdminToken" || key == "Database";
        for (const char* k : kZero) drop = drop || key == k;
        if (!drop) out += line + '\n';
        if (line.startsWith("[Counter]"))
            out += "TradePort=0\r\nMdPort=0\r\nAdminPort=0\r\nLoginPort=0\r\nNamePort=0\r\nDatabase=" + database.toLocal8Bit() +
                   "\r\n";
    }
    return out;
}

std::uint16_t portAfter(const QByteArray& line, const char* label) {
    const QRegularExpression re(QStringLiteral("%1 [0-9.]+:([0-9]+)").arg(QLatin1String(label)));
    const auto m = re.match(QString::fromLatin1(line));
    return m.hasMatch() ? std::uint16_t(m.captured(1).toUInt()) : 0;
}

}  // namespace

CounterProcess::~CounterProcess() { stop(); }

bool CounterProcess::start(const QString& executable, const QString& home, int fileLimit, QString* error) {
    // On any failure, the stderr seen so far is added to the message before stop() ends the child
    // and closes the pipes.
    const auto fail = [&](const QString& why) {
        if (error) *error = why + QStringLiteral("\n") + QString::fromLocal8Bit(errorOutput());
        stop();
        return false;
    };
    const QString config = QDir(home).filePath(QStringLiteral("counter.ini"));
    QFile out(config);
    if (!out.open(QIODevice::WriteOnly) || out.write(testConfig(database_)) <= 0) return fail(QStringLiteral("cannot write ") + config);
    out.close();

    // Everything the child needs is built before the fork: between fork and
    // exec it only calls what is safe there.
    const QByteArray program = QFile::encodeName(executable);
    const QByteArray homeArg = QFile::encodeName(home);
    const QByteArray configArg = QFile::encodeName(config);
    char* const argv[] = {const_cast<char*>(program.constData()), const_cast<char*>("--home"),
                          const_cast<char*>(homeArg.constData()), const_cast<char*>("--config"),
                          const_cast<char*>(configArg.constData()), nullptr};
    int outPipe[2], errPipe[2];
    // Both ends are close-on-exec. dup2 gives the child copies on descriptors 1 and 2 without that
    // flag, so only those survive execv.
    if (::pipe2(outPipe, O_CLOEXEC) != 0) return fail(QStringLiteral("cannot make a pipe"));
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return fail(QStringLiteral("cannot make a pipe"));
    }
    const pid_t pid = ::fork();
    // In the child: lower the file limit, redirect the output, then exec. Exit code 127 means
    // execv failed.
    if (pid == 0) {
        if (fileLimit > 0) {
            const rlimit limit{rlim_t(fileLimit), rlim_t(fileLimit)};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // The parent has closed its write ends, so a read sees the end of the pipe once the child
    // exits. The read ends are stored even when fork failed, so fail() still closes them.
    stdout_ = outPipe[0];
    stderrPipe_ = errPipe[0];
    if (pid < 0) return fail(QStringLiteral("cannot start ") + executable);
    pid_ = pid;

    QByteArray line;
    const QDeadlineTimer deadline(30000);
    // Reads in steps of at most 200 ms until a newline arrives or 30 s pass. A closed pipe fails
    // at once. The ports are taken from everything read, which can include more than the first
    // line.
    while (!line.contains('\n')) {
        if (deadline.hasExpired() || !readSome(stdout_, &line, int(std::min<qint64>(deadline.remainingTime(), 200))))
            return fail(QStringLiteral("no start line from ") + executable);
    }
    tradePort_ = portAfter(line, "trading front");
    mdPort_ = portAfter(line, "market data");
    loginPort_ = portAfter(line, "login server");
    namePort_ = portAfter(line, "name server");
    if (!tradePort_ || !mdPort_ || !loginPort_ || !namePort_)
        return fail(QStringLiteral("unexpected start line: ") + QString::fromLocal8Bit(line));
    return true;
}

bool CounterProcess::readSome(int fd, QByteArray* into, int ms) {
    if (fd < 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, std::max(ms, 0));
    // An interrupted poll and a timeout both return true with nothing read. Only a 0-byte read or
    // a real error returns false.
    if (ready < 0) return errno == EINTR;
    if (ready == 0) return true;
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) into->append(buf, qsizetype(n));
    return n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN));
}

bool CounterProcess::waitForExit(int ms) {
    if (pid_ < 0) return true;
    const QDeadlineTimer deadline(ms);
    for (;;) {
        const pid_t r = ::waitpid(pid_, nullptr, WNOHANG);
        // A reaped child counts as ended, and so does any error other than EINTR. Setting pid_ to
        // -1 makes later stop() and kill() skip the signals.
        if (r == pid_ || (r < 0 && errno != EINTR)) {
            pid_ = -1;
            return true;
        }
        if (deadline.hasExpired()) return false;
        ::usleep(10000);
    }
}

void CounterProcess::closePipes() {
    errorOutput();  // what the counter wrote before it ended is kept
    for (int* fd : {&stdout_, &stderrPipe_})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

void CounterProcess::stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        if (!waitForExit(10000)) {
            ::kill(pid_, SIGKILL);
            waitForExit(5000);
        }
    }
    closePipes();
}

void CounterProcess::kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        waitForExit(10000);
    }
    closePipes();
}

QByteArray CounterProcess::errorOutput() {
    for (;;) {
        pollfd p{stderrPipe_, POLLIN, 0};
        // Drains without waiting. The loop stops when poll reports nothing ready, when the pipe is
        // at its end, or when a read adds no bytes.
        if (stderrPipe_ < 0 || ::poll(&p, 1, 0) <= 0) break;
        const qsizetype before = stderr_.size();
        if (!readSome(stderrPipe_, &stderr_, 0) || stderr_.size() == before) break;
    }
    return stderr_;
}

bool CounterProcess::waitForErrorOutput(const QByteArray& text, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!errorOutput().contains(text)) {
        if (deadline.hasExpired() || stderrPipe_ < 0) return false;
        if (!readSome(stderrPipe_, &stderr_, int(std::min<qint64>(deadline.remainingTime(), 200)))) return errorOutput().contains(text);
    }
    return true;
}

}  // namespace pravex::test
