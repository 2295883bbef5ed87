// The update client against a server that offers too little to check, sends
// too much, names files outside the target folder, or finds links planted in
// the target folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "UpdateTestSupport.h"
#include "vendor/update/UpdateApi.h"

using namespace pravex;
using namespace pravex::net;
using namespace pravex::net::test;
using update::UpdateApi;

namespace {

// A file that cannot be opened reads as a marker text, so comparisons against expected content
// fail instead of matching an empty array.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Uses ASSERT, which is allowed here because the function returns void.
void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Whether a symbolic link to the victim file is placed beforehand, either at the part file's name
// or at the final file's name.
enum class Plant { None, LinkAtPart, LinkAtFinal };

struct Case {
    const char* what;
    CUpdateFileField offered;
    std::size_t flood;  // bytes the server pushes instead of the file; 0 serves the file
    Plant plant;
    // 100 is the state of a completed download. The error states come from UpdateApi.
    int state;          // expected final file state
};

}  // namespace

TEST(UpdateApiHardening, RefusesUncheckableOversizedAndEscapingDownloads) {
    QTemporaryDir serverDir, home;
    const QByteArray content(3000, 'c');
    writeFile(serverDir.path() + "/app.dll", content);
    const QString target = home.path() + "/DownLoad";
    const QString victim = home.path() + "/victim.txt";
    ASSERT_TRUE(QDir().mkpath(target));

    // Starts from a valid offer for the served file and lets one lambda spoil one field.
    auto without = [&](void (*strip)(CUpdateFileField&)) {
        CUpdateFileField f = offer("app.dll", content);
        strip(f);
        return f;
    };
    const Case cases[] = {
        {"no size", without([](CUpdateFileField& f) { f.FileSize[0] = 0; }), 0, Plant::None, UpdateApi::UncheckedOffer},
        {"size not a number", without([](CUpdateFileField& f) { std::strcpy(f.FileSize, "30O0"); }), 0, Plant::None,
         UpdateApi::UncheckedOffer},
        {"no MD5", without([](CUpdateFileField& f) { f.Md5[0] = 0; }), 0, Plant::None, UpdateApi::UncheckedOffer},
        {"MD5 not hexadecimal", without([](CUpdateFileField& f) { std::memset(f.Md5, 'z', 32); }), 0, Plant::None,
         UpdateApi::UncheckedOffer},
        {"server sends past the offered size", offer("app.dll", content), 400000, Plant::None, UpdateApi::Oversized},
        {"parent folder", offer("../app.dll", content), 0, Plant::None, UpdateApi::BadName},
        {"absolute path", offer((home.path() + "/app.dll").toStdString(), content), 0, Plant::None, UpdateApi::BadName},
        {"sub folder", offer("sub/app.dll", content), 0, Plant::None, UpdateApi::BadName},
        {"backslash folder", offer("..\\app.dll", content), 0, Plant::None, UpdateApi::BadName},
        {"dot dot", offer("..", content), 0, Plant::None, UpdateApi::BadName},
        {"link planted as the part file", offer("app.dll", content), 0, Plant::LinkAtPart, 100},
        {"link planted as the final file", offer("app.dll", content), 0, Plant::LinkAtFinal, 100},
    };

    FileServer server(serverDir.path());
    UpdSpi spi;
    IKestrinUpdateApi* api = connectedUpdateApi(server, spi);
    ASSERT_NE(api, nullptr);

    // Event 0 is the connect that connectedUpdateApi waited for. Each case adds exactly one state
    // event after it.
    std::size_t seen = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty target folder and a fresh victim file.
        QDir(target).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(target));
        writeFile(victim, "keep me");
        server.flood.clear();
        // Keyed by the offered name, so the server answers that request with flood bytes instead
        // of the file.
        if (c.flood) server.flood[c.offered.FileName] = c.flood;
        if (c.plant == Plant::LinkAtPart) {
            ASSERT_TRUE(QFile::link(victim, target + "/app.dll.part"));
        } else if (c.plant == Plant::LinkAtFinal) {
            ASSERT_TRUE(QFile::link(victim, target + "/app.dll"));
        }

        ASSERT_EQ(api->ReqDownload(&c.offered, 1, target.toStdString().c_str()), 0);
        ASSERT_TRUE(spi.waitCount(seen + 1));
        const std::string event = spi.events[seen++];
        // The search starts after "state:" (6 characters), so the comparison covers "state:N" and
        // ignores the percent and error parts.
        EXPECT_EQ(event.substr(0, event.find(':', 6)), "state:" + std::to_string(c.state)) << event;

        // The victim outside the folder must be untouched in every case, including the planted
        // links.
        EXPECT_EQ(readAll(victim), "keep me");
        // No file may be written into the parent of the target folder.
        EXPECT_FALSE(QFile::exists(home.path() + "/app.dll"));
        EXPECT_TRUE(QDir(target).entryList({"*.part"}, QDir::Files | QDir::System).isEmpty());
        const QFileInfo got(target + "/app.dll");
        if (c.state == 100) {
            // On success the planted link has been replaced by a regular file with the served
            // content.
            EXPECT_FALSE(got.isSymLink());
            EXPECT_EQ(readAll(got.filePath()), content);
        } else {
            EXPECT_FALSE(got.exists());
        }
    }
    api->Release();
}
