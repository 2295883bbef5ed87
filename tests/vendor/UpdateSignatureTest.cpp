// Signed update files: what verifies, what does not, and the statement's
// round trips through the signature file and the offered record.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "vendor/UpdateSignature.h"

using namespace pravex;
using namespace pravex::updsig;

namespace {

// A generated key pair in text form, as used by sign, verify and publicKeyOf.
struct Keys {
    std::string priv, pub;
};

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void-returning function. A
// failed generation is reported and the test continues.
Keys newKeys() {
    Keys k;
    EXPECT_TRUE(generateKeyPair(k.priv, k.pub));
    return k;
}

// Truncate matters because every case reuses the name "candidate": a shorter content must not keep
// the tail of a longer earlier one. The QFile closes when the function returns, so the bytes are
// on disk before checkFile reads them.
std::string writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& content) {
    const QString path = dir.path() + "/" + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
    return path.toStdString();
}

// Size starts at 0 and the hash empty, and hashFile fills both from the file on disk. The name and
// version are taken as given.
FileStatement statementOf(const std::string& path, const std::string& name, const std::string& version) {
    FileStatement s{name, version, 0, {}};
    EXPECT_TRUE(hashFile(path, s.sha256, s.size));
    return s;
}

}  // namespace

TEST(UpdateSignature, OnlyAFileSignedByTheShippedKeyWithItsOwnStatementIsGood) {
    QTemporaryDir dir;
    const Keys release = newKeys(), other = newKeys();
    const std::string path = writeFile(dir, "pravex", QByteArray(70000, 'p'));
    const FileStatement signedStatement = statementOf(path, "pravex", "6.1.3.231");
    const std::string goodSig = sign(release.priv, signedStatement);
    // The signature is hex text, and 128 characters encode 64 bytes. The cut-short and non-hex
    // cases below depend on this form.
    ASSERT_EQ(goodSig.size(), 128u);

    // Each case changes copies of the statement, the signature, the public key or the file
    // content, then names the verdict checkFile must return.
    struct Case {
        const char* what;
        std::function<void(FileStatement&, std::string& sig, std::string& key, QByteArray& content)> change;
        Verdict verdict;
    };
    const Case cases[] = {
        {"good", [](auto&, auto&, auto&, auto&) {}, Verdict::Good},
        {"content tampered after signing", [](auto&, auto&, auto&, QByteArray& c) { c[100] = 'q'; },
         Verdict::HashMismatch},
        {"content grown after signing", [](auto&, auto&, auto&, QByteArray& c) { c.append('p'); },
         Verdict::HashMismatch},
        {"unsigned", [](auto&, std::string& sig, auto&, auto&) { sig.clear(); }, Verdict::Unsigned},
        {"signed by another key", [&](auto& s, std::string& sig, auto&, auto&) { sig = sign(other.priv, s); },
         Verdict::BadSignature},
        {"checked with another key", [&](auto&, auto&, std::string& key, auto&) { key = other.pub; },
         Verdict::BadSignature},
        {"shipped key is not a key", [](auto&, auto&, std::string& key, auto&) { key = "garbage"; },
         Verdict::BadSignature},
        {"private key given as the public one", [&](auto&, auto&, std::string& key, auto&) { key = release.priv; },
         Verdict::BadSignature},
        {"signature bit flipped", [](auto&, std::string& sig, auto&, auto&) { sig[5] = sig[5] == '0' ? '1' : '0'; },
         Verdict::BadSignature},
        {"signature cut short", [](auto&, std::string& sig, auto&, auto&) { sig.resize(126); }, Verdict::BadSignature},
        {"signature not hexadecimal", [](auto&, std::string& sig, auto&, auto&) { sig[0] = 'g'; },
         Verdict::BadSignature},
        {"statement names another file", [](FileStatement& s, auto&, auto&, auto&) { s.name = "pravex-updater"; },
         Verdict::BadSignature},
        {"statement claims a newer version", [](FileStatement& s, auto&, auto&, auto&) { s.version = "9.9.9.9"; },
         Verdict::BadSignature},
        {"statement claims another hash", [](FileStatement& s, auto&, auto&, auto&) { s.sha256[0] ^= 1; },
         Verdict::BadSignature},
        {"name breaking the statement's lines",
         [](FileStatement& s, auto&, auto&, auto&) { s.name = "pravex\nversion=9.9.9.9"; }, Verdict::BadSignature},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh copies for every case, so one case's change never carries into the next.
        FileStatement statement = signedStatement;
        std::string sig = goodSig, key = release.pub;
        QByteArray content(70000, 'p');
        c.change(statement, sig, key, content);
        const std::string file = writeFile(dir, "candidate", content);
        EXPECT_EQ(checkFile(key, statement, sig, file), c.verdict);
    }
    // A path that does not exist gives Unreadable, which is distinct from a file that exists but
    // hashes differently.
    EXPECT_EQ(checkFile(release.pub, signedStatement, goodSig, path + ".missing"), Verdict::Unreadable);
}

TEST(UpdateSignature, StatementSurvivesTheSignatureFileAndTheOfferedRecord) {
    const Keys release = newKeys();
    // Built directly without a file: the size is given as a number and the hash as 64 hex
    // characters, the length of a SHA-256 digest in hex.
    const FileStatement s{"ZEZAvo1033.dll", "6.1.3.231", 123456, std::string(64, 'a')};
    const std::string sig = sign(release.priv, s);
    // publicKeyOf must derive from the private key the same public key that generateKeyPair
    // returned alongside it.
    EXPECT_EQ(publicKeyOf(release.priv), release.pub);

    FileStatement fromFile;
    std::string fileSig;
    // The text written for the signature file must parse back into a statement and signature that
    // still verify.
    ASSERT_TRUE(parseSignatureFile(signatureFileText(s, sig), fromFile, fileSig));
    EXPECT_TRUE(verify(release.pub, fromFile, fileSig));
    // A size that is not purely digits makes the whole file be rejected.
    EXPECT_FALSE(parseSignatureFile("pravex-update-file/1\nname=x\nsize=12x\nsignature=00\n", fromFile, fileSig));
    // A first line other than the header used in the previous case is rejected even when the
    // fields after it are well formed.
    EXPECT_FALSE(parseSignatureFile("something else\nname=x\nsize=1\nsignature=00\n", fromFile, fileSig));

    CUpdateFileField record{};
    fillRecord(record, s, sig);
    FileStatement fromRecord;
    std::string recordSig;
    statementOfRecord(record, fromRecord, recordSig);
    EXPECT_TRUE(verify(release.pub, fromRecord, recordSig));
    // The record stores the size as decimal text rather than as a binary number.
    EXPECT_EQ(std::string(record.FileSize), "123456");
}
