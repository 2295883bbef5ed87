#pragma once
// The lock window's password check: the typed password is compared in its
// encoded form with the trading password the lock started with; the third
// wrong one ends the program.
#include <QByteArray>
#include <QString>

namespace pravex::security {

class LockAttempts {
public:
    static constexpr int kMaxFailures = 3;
    enum class Outcome { Empty, Unlocked, Wrong, Exit };

    // `encodedCurrent`: the session's encoded trading password (16 bytes).
    explicit LockAttempts(QByteArray encodedCurrent) : current_(std::move(encodedCurrent)) {}
    ~LockAttempts();

    // One try with the typed (clear) password, trimmed.
    Outcome Try(const QString& typed);
    int Failures() const { return failures_; }

private:
    QByteArray current_;
    int failures_ = 0;
};

}  // namespace pravex::security
