// Which offered files an update fetches and where each goes.
#include <gtest/gtest.h>

#include <QMap>
#include <cstring>

#include "support/TempHome.h"
#include "upgrade/FilePlan.h"
#include "upgrade/Installer.h"

using namespace pravex;
using namespace pravex::upgrade;

namespace {

// The record is value-initialised, and strncpy copies at most size - 1 bytes, so every field stays
// NUL-terminated even when the given text is too long. The kind defaults to "download", the kind
// these cases fetch.
CUpdateFileField offer(const char* name, const char* version, const char* sha, const char* kind = "download") {
    CUpdateFileField f{};
    std::strncpy(f.FileName, name, sizeof f.FileName - 1);
    std::strncpy(f.Version, version, sizeof f.Version - 1);
    std::strncpy(f.Sha256, sha, sizeof f.Sha256 - 1);
    std::strncpy(f.FileKind, kind, sizeof f.FileKind - 1);
    return f;
}

}  // namespace

// Language packs go to locales/, .wav files go to res/sound/, and certificate extensions in any
// case go to data/cert/; other names stay at the top of the program folder. A parent step, an
// absolute path, any slash or backslash, an empty name or a line break all give an empty place.
TEST(FilePlan, PlacesEachNameInsideTheProgramFolderOrRefusesIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"pravex", "pravex"},
        {"libpravex_vendor.so", "libpravex_vendor.so"},
        {"ZEZAvo1033.tsv", "locales/ZEZAvo1033.tsv"},
        {"zezavo1033.dll", "locales/zezavo1033.dll"},
        {"alarm.wav", "res/sound/alarm.wav"},
        {"root.PEM", "data/cert/root.PEM"},
        {"site.cer", "data/cert/site.cer"},
        {"gm.ecpem", "data/cert/gm.ecpem"},
        {"../pravex", ""},
        {"..", ""},
        {"/usr/bin/pravex", ""},
        {"res/Client.ini", ""},
        {"..\\pravex", ""},
        {"", ""},
        {"new\nline", ""},
    };
    for (const auto& [name, place] : cases) EXPECT_EQ(placeOf(QString::fromUtf8(name)), QString::fromUtf8(place)) << name;
}

TEST(FilePlan, FetchesMissingNewerOrChangedFilesAndNeverAnOlderOne) {
    // These hashes are 64 repeats of one letter, so a and b differ only as content markers.
    const QString a(64, 'a'), b(64, 'b');
    // Each record gives exists, version and content hash; the two trailing fields are left empty
    // here.
    const QMap<QString, InstalledFile> installed = {
        {"pravex", {true, "6.1.3.230", a, {}, {}}},
        {"locales/ZEZAvo1033.tsv", {true, "6.1.3.230", a, {}, {}}},
        {"libpravex_net.so", {true, "", a, {}, {}}},
        {"notes.txt", {true, "", a, {}, {}}},
    };
    struct Case {
        const char* what;
        CUpdateFileField offered;
        const char* place;  // empty: not fetched
    };
    // Versions compare numerically part by part, so 6.1.3.1000 is newer than 6.1.3.230. At an
    // equal version, only a changed hash is fetched, and an older offer never is. When either
    // version is empty, the contents decide. A file missing locally is fetched. An offer of
    // another kind, or the name "futuefs.dll", is skipped.
    const Case cases[] = {
        {"newer version", offer("pravex", "6.1.3.231", a.toLatin1()), "pravex"},
        {"newer by number, not by text", offer("pravex", "6.1.3.1000", a.toLatin1()), "pravex"},
        {"same version and content", offer("pravex", "6.1.3.230", a.toLatin1()), ""},
        {"same version, other content", offer("pravex", "6.1.3.230", b.toLatin1()), "pravex"},
        {"older version", offer("pravex", "6.1.3.99", b.toLatin1()), ""},
        {"language pack newer", offer("ZEZAvo1033.tsv", "6.1.4.0", b.toLatin1()), "locales/ZEZAvo1033.tsv"},
        {"unknown installed version, same content", offer("libpravex_net.so", "6.1.4.0", a.toLatin1()), ""},
        {"unknown installed version, other content", offer("libpravex_net.so", "6.1.4.0", b.toLatin1()),
         "libpravex_net.so"},
        {"offer without version, other content", offer("notes.txt", "", b.toLatin1()), "notes.txt"},
        {"missing locally", offer("alarm.wav", "1.0", a.toLatin1()), "res/sound/alarm.wav"},
        {"not a download", offer("pravex", "9.0", b.toLatin1(), "readme"), ""},
        {"never fetched", offer("futuefs.dll", "9.0", b.toLatin1()), ""},
    };
    // value() returns a default InstalledFile for places not in the map, which the plan treats as
    // not installed.
    const InstalledLookup lookup = [&](const QString& place) { return installed.value(place); };
    for (const Case& c : cases) {
        const FilePlan plan = planUpdate({c.offered}, lookup);
        EXPECT_TRUE(plan.refused.empty()) << c.what;
        // An empty place literal means no fetch is expected.
        if (*c.place) {
            ASSERT_EQ(plan.fetch.size(), 1u) << c.what;
            EXPECT_EQ(plan.fetch[0].place, QString::fromUtf8(c.place)) << c.what;
        } else {
            EXPECT_TRUE(plan.fetch.empty()) << c.what;
        }
    }
    // The escaping name is listed under refused by its offered name, while the valid offer in the
    // same call is still planned.
    const FilePlan escaping = planUpdate({offer("../pravex", "9.0", b.toLatin1()), offer("pravex", "9.0", b.toLatin1())}, lookup);
    EXPECT_EQ(escaping.refused, std::vector<QString>{"../pravex"});
    ASSERT_EQ(escaping.fetch.size(), 1u);
    EXPECT_EQ(escaping.fetch[0].name, "pravex");
}

TEST(InstalledTree, ReadsAnIniFilesOwnVersionAndACertificatesMd5) {
    pravex::test::TempHome home;
    home.write("program/Trade.ini", "[Other]\r\nVersion=9.9\r\n[Param]\r\nVersion = 3.1 \r\n");
    home.write("program/Plain.ini", "[Param]\r\nName=x\r\n");
    home.write("program/data/cert/root.pem", "root certificate\n");
    home.write("program/data/cert/gm.ecpem", "");
    home.write("program/pravex", "[Param]\r\nVersion=5\r\n");
    const InstalledLookup installed = installedTree(home.file("program"));
    const struct {
        const char* place;
        bool exists;
        const char* paramVersion;
        const char* md5;
    } rows[] = {
        {"Trade.ini", true, "3.1", ""},
        {"Plain.ini", true, "1.0.0.0", ""},
        {"Missing.ini", false, "", ""},
        {"data/cert/root.pem", true, "", "9f571e09af68e26ea21b550ccd89126b"},
        {"data/cert/gm.ecpem", true, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"data/cert/missing.cer", false, "", ""},
        {"pravex", true, "", ""},  // neither an ini file nor a certificate
    };
    for (const auto& r : rows) {
        const InstalledFile f = installed(QString::fromLatin1(r.place));
        EXPECT_EQ(f.exists, r.exists) << r.place;
        EXPECT_EQ(f.paramVersion, QString::fromLatin1(r.paramVersion)) << r.place;
        EXPECT_EQ(f.md5, QString::fromLatin1(r.md5)) << r.place;
    }
}
