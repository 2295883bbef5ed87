/*
 * Appends timestamped lines to a per-day file and drops lines above the configured level.
 */
#include "net/ApiLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace pravex::net {

ApiLog::ApiLog(std::string folder, int level, std::string name)
    : folder_(std::move(folder)), level_(level), name_(std::move(name)) {}

void ApiLog::write(int level, const std::string& line) {
    if (!enabled(level)) return;
    const QDateTime now = QDateTime::currentDateTime();
    const QString dir = QString::fromStdString(folder_);
    // The path is built for each line from the local date, so the first line after midnight opens
    // a new file.
    const QString path = dir + "/" + QString::fromStdString(name_) + "_" + now.toString("yyyyMMdd") + ".log";
    // Creating the folder and appending are serialized, so lines written through this object by
    // different threads do not interleave.
    std::lock_guard lock(mutex_);
    QDir().mkpath(dir);
    QFile f(path);
    // Owner only when created: the lines name accounts and requests.
    if (!f.open(QIODevice::Append | QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return;
    f.write(now.toString("HH:mm:ss.zzz ").toUtf8());
    f.write(line.data(), qint64(line.size()));
    f.write("\n");
}

}  // namespace pravex::net
