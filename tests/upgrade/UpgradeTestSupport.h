#pragma once
// A signed release in a temporary home, served by the simulated counter's
// update service, and a program that says its version when started.
#include <QFile>
#include <memory>
#include <string>

#include "counter/SimulatedCounter.h"
#include "support/TempHome.h"
#include "vendor/UpdateSignature.h"

namespace pravex::test {

// A shell script that writes its version into "started" beside itself.
inline QByteArray programScript(const char* version) {
    return QByteArray("#!/bin/sh\necho ") + version + " > \"$(dirname \"$0\")/started\"\n";
}

// Writes an executable file below the home folder.
inline void writeProgram(const TempHome& home, const QString& relative, const QByteArray& content) {
    home.write(relative, content);
    QFile::setPermissions(home.file(relative), QFile::permissions(home.file(relative)) | QFileDevice::ExeOwner);
}

// "release/" of the home, signed with a fresh key, served on a free port.
struct SignedRelease {
    explicit SignedRelease(const TempHome& h) : home(h) { ok = updsig::generateKeyPair(privateKey, publicKey); }

    // Writes release/<name> and its signature file.
    bool publish(const QString& name, const QByteArray& content, const char* version) const {
        home.write("release/" + name, content);
        updsig::FileStatement s{name.toStdString(), version, 0, {}};
        if (!updsig::hashFile(home.file("release/" + name).toStdString(), s.sha256, s.size)) return false;
        home.write("release/" + name + ".sig",
                   QByteArray::fromStdString(updsig::signatureFileText(s, updsig::sign(privateKey, s))));
        return true;
    }

    // The simulated counter with its update service over release/; null on failure.
    std::unique_ptr<counter::SimulatedCounter> startCounter(QString& error) const {
        counter::CounterConfig cfg;
        cfg.database = QStringLiteral(":memory:");
        cfg.quoteIntervalMs = 0;
        cfg.useInProcessFronts();
        cfg.updateDir = QStringLiteral("release");
        auto server = std::make_unique<counter::SimulatedCounter>(cfg, home.path());
        if (!server->start(&error)) return nullptr;
        return server;
    }

    const TempHome& home;
    bool ok = false;
    std::string privateKey, publicKey;
};

}  // namespace pravex::test
