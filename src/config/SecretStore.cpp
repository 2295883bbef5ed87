/*
 * Keeps secrets in a mutex-guarded in-memory map, so they last only as long as the store object.
 */
#include "config/SecretStore.h"

namespace pravex {

std::optional<QString> MemorySecretStore::readSecret(const QString& key) {
    std::lock_guard lock(mutex_);
    const auto it = secrets_.constFind(key);
    if (it == secrets_.cend()) return std::nullopt;
    return *it;
}

bool MemorySecretStore::writeSecret(const QString& key, const QString& value) {
    std::lock_guard lock(mutex_);
    // An existing value for the key is replaced; writes and removals always report success.
    secrets_.insert(key, value);
    return true;
}

bool MemorySecretStore::removeSecret(const QString& key) {
    std::lock_guard lock(mutex_);
    secrets_.remove(key);
    return true;
}

}  // namespace pravex
