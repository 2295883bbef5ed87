#include "support/CounterProcess.h"

#include <sys/resource.h>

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
    QFile f(sourceDir() + QStringLiteral("/res/counter/counter.ini"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray ini = f.readAll();
    static const char* const kZero[] = {"TradePort", "MdPort", "AdminPort", "LoginPort", "NamePort"};
    QByteArray out;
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
    const auto fail = [&](const QString& why) {
        if (error) *error = why + QStringLiteral("\n") + QString::fromLocal8Bit(errorOutput());
        stop();
        return false;
    };
    const QString config = QDir(home).filePath(QStringLiteral("counter.ini"));
    QFile out(config);
    if (!out.open(QIODevice::WriteOnly) || out.write(testConfig(database_)) <= 0) return fail(QStringLiteral("cannot write ") + config);
    out.close();

    process_ = std::make_unique<QProcess>();
    process_->setProgram(executable);
    process_->setArguments({QStringLiteral("--home"), home, QStringLiteral("--config"), config});
    if (fileLimit > 0)
        process_->setChildProcessModifier([fileLimit] {
            const rlimit limit{rlim_t(fileLimit), rlim_t(fileLimit)};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
    process_->start();
    if (!process_->waitForStarted(10000)) return fail(QStringLiteral("cannot start ") + executable);
    QByteArray line;
    const QDeadlineTimer deadline(30000);
    while (!line.contains('\n')) {
        if (deadline.hasExpired() || !process_->waitForReadyRead(int(deadline.remainingTime())))
            return fail(QStringLiteral("no start line from ") + executable);
        line += process_->readAllStandardOutput();
    }
    tradePort_ = portAfter(line, "trading front");
    mdPort_ = portAfter(line, "market data");
    loginPort_ = portAfter(line, "login server");
    namePort_ = portAfter(line, "name server");
    if (!tradePort_ || !mdPort_ || !loginPort_ || !namePort_)
        return fail(QStringLiteral("unexpected start line: ") + QString::fromLocal8Bit(line));
    return true;
}

void CounterProcess::stop() {
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(10000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
    stderr_ += process_->readAllStandardError();
    process_.reset();
}

void CounterProcess::kill() {
    if (!process_) return;
    process_->kill();
    process_->waitForFinished(10000);
    stderr_ += process_->readAllStandardError();
    process_.reset();
}

QByteArray CounterProcess::errorOutput() {
    if (process_) stderr_ += process_->readAllStandardError();
    return stderr_;
}

bool CounterProcess::waitForErrorOutput(const QByteArray& text, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!errorOutput().contains(text)) {
        if (deadline.hasExpired() || !process_) return false;
        process_->waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 200)));
    }
    return true;
}

}  // namespace pravex::test
