// pravex-sign: makes a release's signing key and signs the files a site
// publishes on its update service. See README.md, "Signing a release".
//
//   pravex-sign keygen <private.pem> <public.pem>
//   pravex-sign sign <private.pem> <version> <file>...   writes <file>.sig
//   pravex-sign verify <public.pem> <file>...             checks <file>.sig
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "vendor/UpdateSignature.h"

using namespace pravex::updsig;

namespace {

int usage() {
    std::cerr << "usage: pravex-sign keygen <private.pem> <public.pem>\n"
                 "       pravex-sign sign <private.pem> <version> <file>...\n"
                 "       pravex-sign verify <public.pem> <file>...\n";
    // Exit code 2 marks a wrong command line; each command returns 1 on its own failures.
    return 2;
}

bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    // Only a failure to open counts; the whole file is read as bytes.
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// The private key is written once, readable by its owner only.
bool writeNew(const std::string& path, const std::string& text, mode_t mode) {
    // O_EXCL makes the call fail when the path already exists, and O_NOFOLLOW when it is a
    // symbolic link, so an existing key is never replaced. The mode applies only to the file
    // created, after the umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return false;
    // A short write counts as a failure, and so does a failing close.
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    return ::close(fd) == 0 && ok;
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // Only '/' separates parts: "dist/app.dll" gives "app.dll".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int keygen(const std::string& privPath, const std::string& pubPath) {
    std::string priv, pub;
    if (!generateKeyPair(priv, pub)) {
        std::cerr << "pravex-sign: cannot make a key\n";
        return 1;
    }
    // The public key is written only after the private one succeeds; the private file gets 0600
    // and the public one 0644.
    if (!writeNew(privPath, priv, 0600) || !writeNew(pubPath, pub, 0644)) {
        std::cerr << "pravex-sign: cannot write the keys (an existing key is never overwritten)\n";
        return 1;
    }
    return 0;
}

int signFiles(const std::string& privPath, const std::string& version, int count, char** files) {
    std::string priv;
    if (!readText(privPath, priv)) {
        std::cerr << "pravex-sign: cannot read " << privPath << "\n";
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        const std::string path = files[i];
        // The statement names the file by its base name, so the signature does not depend on the
        // folder it was signed in; hashFile fills in the size and hash.
        FileStatement s{baseName(path), version, 0, {}};
        std::string sig;
        // An empty signature counts as a failure. Signing stops at the first failing file, after
        // the earlier files already got their .sig.
        if (!hashFile(path, s.sha256, s.size) || (sig = sign(priv, s)).empty()) {
            std::cerr << "pravex-sign: cannot sign " << path << "\n";
            return 1;
        }
        // An existing .sig is replaced.
        std::ofstream out(path + ".sig", std::ios::binary | std::ios::trunc);
        out << signatureFileText(s, sig);
        if (!out.flush()) {
            std::cerr << "pravex-sign: cannot write " << path << ".sig\n";
            return 1;
        }
        std::cout << s.name << " " << version << " " << s.size << " " << s.sha256 << "\n";
    }
    return 0;
}

int verifyFiles(const std::string& pubPath, int count, char** files) {
    std::string pub;
    if (!readText(pubPath, pub)) {
        std::cerr << "pravex-sign: cannot read " << pubPath << "\n";
        return 1;
    }
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        const std::string path = files[i];
        std::string sigText, sig;
        FileStatement s;
        const bool parsed = readText(path + ".sig", sigText) && parseSignatureFile(sigText, s, sig);
        // The signed name must equal the file's base name, so a .sig left beside a renamed file is
        // reported BAD.
        const bool good = parsed && s.name == baseName(path) && checkFile(pub, s, sig, path) == Verdict::Good;
        std::cout << (good ? "good " : "BAD ") << path << "\n";
        failed += good ? 0 : 1;
    }
    // Every file is checked and printed; the exit code is 1 if any one of them failed.
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "keygen" && argc == 4) return keygen(argv[2], argv[3]);
    // sign needs at least one file after the version, and verify at least one after the key;
    // anything else prints the usage.
    if (command == "sign" && argc >= 5) return signFiles(argv[2], argv[3], argc - 4, argv + 4);
    if (command == "verify" && argc >= 4) return verifyFiles(argv[2], argc - 3, argv + 3);
    return usage();
}
