#pragma once
// Secrets in the desktop key store (Secret Service / KWallet through
// QtKeychain). When no key store answers, secrets are kept in memory for the
// running session only and never written anywhere else.
//
// Jobs run synchronously with a local event loop: use from the GUI thread.
#include <QString>

#include "config/SecretStore.h"

namespace pravex {

class KeychainSecretStore final : public ISecretStore {
public:
    // `service` names this installation in the key store (e.g. "Pravex" plus the home folder).
    explicit KeychainSecretStore(QString service, int timeoutMs = 5000);

    bool persistent() const override { return keychainUsable_; }
    std::optional<QString> readSecret(const QString& key) override;
    bool writeSecret(const QString& key, const QString& value) override;
    bool removeSecret(const QString& key) override;

    // Why the key store was given up (empty while it works).
    const QString& lastError() const { return lastError_; }

private:
    void giveUp(const QString& why);

    QString service_;
    int timeoutMs_;
    bool keychainUsable_ = true;
    QString lastError_;
    MemorySecretStore session_;
};

}  // namespace pravex
