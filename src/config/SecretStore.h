#pragma once
// Where secrets the configuration must not write in the clear (the proxy
// password) are kept. The desktop key store implements this in
// config/keychain; MemorySecretStore keeps them for the running session only.
#include <QHash>
#include <QString>
#include <mutex>
#include <optional>

namespace pravex {

class ISecretStore {
public:
    virtual ~ISecretStore() = default;
    // True when stored secrets outlive the process.
    virtual bool persistent() const = 0;
    virtual std::optional<QString> readSecret(const QString& key) = 0;
    // False when the secret could not be stored.
    virtual bool writeSecret(const QString& key, const QString& value) = 0;
    virtual bool removeSecret(const QString& key) = 0;
};

// Secrets held in memory: they live as long as this object. Thread-safe.
class MemorySecretStore final : public ISecretStore {
public:
    bool persistent() const override { return false; }
    std::optional<QString> readSecret(const QString& key) override;
    bool writeSecret(const QString& key, const QString& value) override;
    bool removeSecret(const QString& key) override;

private:
    std::mutex mutex_;
    QHash<QString, QString> secrets_;
};

}  // namespace pravex
