/*
 * Stores secrets through QtKeychain jobs, each run to completion, with an in-memory store for the
 * session as fallback. readSecret checks the memory copy before asking the key store. Once a job
 * times out or fails with a real error, giveUp turns the key store off for the life of this
 * object. After that, reads and writes use memory only, removals clear only the memory copy, and
 * persistent() reports false.
 */
#include "config/keychain/KeychainSecretStore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace pravex {
namespace {

// Runs a job to its end or the time-out; false on time-out.
bool runJob(QKeychain::Job& job, int timeoutMs) {
    QEventLoop loop;
    bool finished = false;
    // finished is set by the job's signal and checked after start(), so a job that finishes inside
    // start() skips the loop instead of waiting for the timeout.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // The timer uses the loop as its context, so it is dropped together with the local loop.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished) loop.exec();
    return finished;
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(QString service, int timeoutMs)
    : service_(std::move(service)), timeoutMs_(timeoutMs) {}

void KeychainSecretStore::giveUp(const QString& why) {
    keychainUsable_ = false;
    lastError_ = why;
}

std::optional<QString> KeychainSecretStore::readSecret(const QString& key) {
    // A secret kept in memory wins, so a value written while the key store was out is found before
    // the key store is asked.
    if (auto kept = session_.readSecret(key)) return kept;
    if (!keychainUsable_) return std::nullopt;
    QKeychain::ReadPasswordJob job(service_);
    // The job lives on the stack, so it must not delete itself after finishing.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(key);
    if (!runJob(job, timeoutMs_)) {
        giveUp(QStringLiteral("key store did not answer"));
        return std::nullopt;
    }
    if (job.error() == QKeychain::NoError) return job.textData();
    // A missing entry is an ordinary miss; any other error gives up the key store.
    if (job.error() != QKeychain::EntryNotFound) giveUp(job.errorString());
    return std::nullopt;
}

bool KeychainSecretStore::writeSecret(const QString& key, const QString& value) {
    if (keychainUsable_) {
        QKeychain::WritePasswordJob job(service_);
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        job.setKey(key);
        job.setTextData(value);
        if (!runJob(job, timeoutMs_))
            giveUp(QStringLiteral("key store did not answer"));
        else if (job.error() != QKeychain::NoError)
            giveUp(job.errorString());
        else {
            // Removing the memory copy keeps an old session value from hiding the one just
            // written, since reads check memory first.
            session_.removeSecret(key);
            return true;
        }
    }
    // Reached when the key store was given up before or during this call; the secret then lives
    // only for this process.
    return session_.writeSecret(key, value);
}

bool KeychainSecretStore::removeSecret(const QString& key) {
    session_.removeSecret(key);
    if (!keychainUsable_) return true;
    QKeychain::DeletePasswordJob job(service_);
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(key);
    if (!runJob(job, timeoutMs_)) {
        giveUp(QStringLiteral("key store did not answer"));
        return false;
    }
    // A key that was never stored counts as removed.
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

}  // namespace pravex
