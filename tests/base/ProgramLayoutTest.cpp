// Where the shipped files are found, and which home each layout gets.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "base/Home.h"
#include "base/ProgramLayout.h"
#include "support/TempHome.h"

using namespace pravex;

namespace {

// Folders of a fake installation below a temporary root: each entry names a
// folder that gets res/Client.ini.
void shipFiles(const test::TempHome& root, const QStringList& dataDirs) {
    QDir().mkpath(root.file("usr/bin"));
    QDir().mkpath(root.file("bin"));
    for (const QString& d : dataDirs) root.write(d + "/res/Client.ini", "[Param]\n");
}

}  // namespace

TEST(ProgramLayout, FindsShippedFilesBesideTheExecutableOrInThePrefix) {
    const struct {
        const char* name;
        QStringList shipped;  // folders below the root holding res/Client.ini
        const char* exeDir;
        ProgramLayout::Kind kind;
        const char* dataDir;  // below the root; null: the source tree
        const char* pluginDir;
    } cases[] = {
        {"build bin folder", {"bin"}, "bin", ProgramLayout::Kind::Portable, "bin", "bin/plugins"},
        {"unpacked package", {"usr/share/pravex"}, "usr/bin", ProgramLayout::Kind::Installed, "usr/share/pravex",
         "usr/lib/pravex/plugins"},
        {"copied bin inside a prefix wins", {"usr/bin", "usr/share/pravex"}, "usr/bin", ProgramLayout::Kind::Portable,
         "usr/bin", "usr/bin/plugins"},
        {"neither", {}, "bin", ProgramLayout::Kind::SourceTree, nullptr, "bin/plugins"},
        {"other program's share folder", {"usr/share/other"}, "usr/bin", ProgramLayout::Kind::SourceTree, nullptr,
         "usr/bin/plugins"},
    };
    for (const auto& c : cases) {
        test::TempHome root;
        shipFiles(root, c.shipped);
        const ProgramLayout layout = ProgramLayout::detect(root.file(c.exeDir));
        EXPECT_EQ(layout.kind, c.kind) << c.name;
        const QString data = c.dataDir ? root.file(c.dataDir) : QDir::cleanPath(test::sourceDir());
        EXPECT_EQ(layout.dataDir, data) << c.name;
        EXPECT_EQ(layout.resDir(), data + "/res") << c.name;
        EXPECT_EQ(layout.localesDir(), data + "/locales") << c.name;
        EXPECT_EQ(layout.pluginDir, root.file(c.pluginDir)) << c.name;
    }
}

TEST(ProgramLayout, SourceTreeHoldsTheShippedFiles) {
    // Tests and tools run from the build tree read the sources' res/ and locales/.
    const ProgramLayout layout = ProgramLayout::detect(QString());
    EXPECT_EQ(layout.kind, ProgramLayout::Kind::SourceTree);
    EXPECT_TRUE(QFileInfo::exists(layout.resDir() + "/Client.ini"));
    EXPECT_TRUE(QFileInfo::exists(layout.resDir() + "/counter/counter.ini"));
    EXPECT_TRUE(QFileInfo(layout.localesDir()).isDir());
}

TEST(ProgramLayout, InstalledProgramKeepsItsHomeInTheUsersDataFolder) {
    test::TempHome root;
    test::TempHome data;
    shipFiles(root, {"usr/share/pravex", "bin"});
    qunsetenv("PRAVEX_HOME");
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    // The unpacked usr/bin is writable, yet shared by every user of an installation.
    EXPECT_EQ(Home::resolve({}, root.file("usr/bin")), data.path() + "/pravex");
    EXPECT_EQ(Home::resolve({}, root.file("bin")), root.file("bin")) << "a writable build or copied bin folder";
    EXPECT_EQ(Home::resolve({"--home", root.file("h")}, root.file("usr/bin")), root.file("h"));
    if (oldData.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}
