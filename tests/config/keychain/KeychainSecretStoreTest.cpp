// The key-store secret store keeps a secret for the session whether or not
// a desktop key store answers, and never falls back to a plain-text file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QUuid>

#include "config/keychain/KeychainSecretStore.h"
#include "support/TempHome.h"

namespace pravex {
namespace {

QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "test_keychain";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

TEST(KeychainSecretStore, WriteReadRemoveWithOrWithoutADesktopKeyStore) {
    app();
    test::TempHome fakeUserHome;
    qputenv("HOME", fakeUserHome.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (fakeUserHome.path() + "/.config").toLocal8Bit());

    KeychainSecretStore store("pravex-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces), 3000);
    const QString key = "Client.ini/proxy/password";
    EXPECT_TRUE(store.writeSecret(key, "s3cr3t"));
    EXPECT_EQ(store.readSecret(key).value_or(""), "s3cr3t");
    EXPECT_TRUE(store.removeSecret(key));
    EXPECT_FALSE(store.readSecret(key).has_value());
    if (!store.persistent()) {
        EXPECT_FALSE(store.lastError().isEmpty());
    }
    // No plain-text fallback file was written anywhere below the user's home.
    QDirIterator it(fakeUserHome.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) ADD_FAILURE() << "unexpected file " << it.next().toStdString();
}

}  // namespace
}  // namespace pravex
