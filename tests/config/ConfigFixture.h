/*
 * Test fixture that builds a TLoadIniFile_Impl over a fresh temporary home and collects each
 * exception the loader logs into failures, so a test can assert that none happened. Files are
 * written in GBK with CRLF line ends, and client() and user() reopen Client.ini and UserInfo.ini
 * to check what was saved.
 */
#pragma once
// A configuration object over a temporary program home.
#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "base/Gbk.h"
#include "base/IniFile.h"
#include "config/LoadIniFile_Impl.h"
#include "support/TempHome.h"

namespace pravex::test {

class ConfigFixture : public ::testing::Test {
protected:
    // Writes a file of the home in GBK with Windows line ends.
    void writeGbk(const QString& name, const QString& text) {
        QString crlf = text;
        crlf.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        home.write(name, toGbk(crlf));
    }
    QString readGbk(const QString& name) const { return fromGbk(home.read(name)); }

    // Only fields the caller left empty are filled in; the program folder is always the temporary
    // home.
    std::unique_ptr<TLoadIniFile_Impl> load(ConfigOptions options = {}) {
        options.programDir = home.path();
        if (!options.secrets) options.secrets = secrets;
        if (!options.logException)
            options.logException = [this](const QString& c, const QString& m, const QString& w) {
                failures.push_back(c + "." + m + ": " + w);
            };
        return std::make_unique<TLoadIniFile_Impl>(std::move(options));
    }

    IniFile client() const { return IniFile(home.file("Client.ini")); }
    IniFile user() const { return IniFile(home.file("UserInfo.ini")); }

    TempHome home;
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    QStringList failures;
};

}  // namespace pravex::test
