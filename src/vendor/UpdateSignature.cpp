/*
 * Signs and checks update files with Ed25519 over a canonical text statement of the file's name,
 * version, size and SHA-256. On the publishing side, hashFile measures the file and sign signs
 * statementText. signatureFileText or fillRecord then carries the statement and signature. On the
 * receiving side, parseSignatureFile or statementOfRecord recover them. checkFile verifies the
 * signature before it hashes the file on disk and compares. Both sides must build byte-identical
 * statement text, so the hash is lower-cased and fields containing line breaks are refused. Keys
 * travel as PEM strings, and no state is kept between calls.
 */
#include "vendor/UpdateSignature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace pravex::updsig {

namespace {

// This is both the first line of the signed text and the first line a signature file must have.
constexpr const char* kHead = "pravex-update-file/1";
// An Ed25519 signature is 64 bytes, so its hex form is 128 characters.
constexpr std::size_t kSignatureSize = 64;

// Deleters let unique_ptr free OpenSSL objects on every early return.
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

Pkey readKey(const std::string& pem, bool isPrivate) {
    Bio bio(BIO_new_mem_buf(pem.data(), int(pem.size())));
    if (!bio) return nullptr;
    Pkey key(isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                       : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // A key of any type other than Ed25519 is dropped, so the caller sees null just as for
    // unparsable PEM.
    if (key && EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) key.reset();
    return key;
}

std::string toHex(const unsigned char* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

// Accepts either case and rejects odd lengths or stray characters; "3C" gives byte 0x3c, while "3"
// or "3g" gives false. On failure, out may hold some bytes already.
bool fromHex(const std::string& hex, std::string& out) {
    if (hex.size() % 2) return false;
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = value(hex[i]), lo = value(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(char(hi * 16 + lo));
    }
    return true;
}

// A field that could break the statement's lines apart makes it unsignable.
bool wellFormed(const FileStatement& s) {
    // The hash must be exactly 64 hex characters, and the name must not be empty. The version may
    // be empty.
    auto oneLine = [](const std::string& t) { return t.find_first_of("\r\n", 0) == std::string::npos; };
    std::string raw;
    return !s.name.empty() && oneLine(s.name) && oneLine(s.version) && s.sha256.size() == 64 && fromHex(s.sha256, raw);
}

std::string bioText(BIO* bio) {
    char* data = nullptr;
    // The returned pointer is into the BIO's own buffer, so the text is copied before the BIO is
    // freed.
    const long n = BIO_get_mem_data(bio, &data);
    return n > 0 ? std::string(data, std::size_t(n)) : std::string();
}

std::string lower(std::string t) {
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return t;
}

// Stops at the first NUL or at size, so a field filled to the end with no terminator still reads
// correctly.
std::string field(const char* data, std::size_t size) { return std::string(data, strnlen(data, size)); }

// Zero-fills dst and copies at most N-1 bytes, so dst always ends in a NUL; 10 characters into
// char[8] keep the first 7.
template <std::size_t N>
void put(char (&dst)[N], const std::string& text) {
    std::memset(dst, 0, N);
    std::memcpy(dst, text.data(), std::min(text.size(), N - 1));
}

}  // namespace

// Worked example: name a.zip, version 1.2 and size 42 give
// "pravex-update-file/1\nname=a.zip\nversion=1.2\nsize=42\nsha256=<hex>\n". Lower-casing makes the
// signed bytes the same whatever case the hash was stored in.
std::string statementText(const FileStatement& s) {
    return std::string(kHead) + "\nname=" + s.name + "\nversion=" + s.version + "\nsize=" + std::to_string(s.size) +
           "\nsha256=" + lower(s.sha256) + "\n";
}

// The private key is written unencrypted. On any failure the function returns false, and neither
// output string has been assigned.
bool generateKeyPair(std::string& privatePem, std::string& publicPem) {
    EVP_PKEY* raw = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                     EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1) return false;
    Pkey key(raw);
    Bio priv(BIO_new(BIO_s_mem())), pub(BIO_new(BIO_s_mem()));
    if (!priv || !pub || PEM_write_bio_PrivateKey(priv.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
        PEM_write_bio_PUBKEY(pub.get(), key.get()) != 1)
        return false;
    privatePem = bioText(priv.get());
    publicPem = bioText(pub.get());
    return true;
}

std::string publicKeyOf(const std::string& privatePem) {
    Pkey key = readKey(privatePem, true);
    Bio pub(BIO_new(BIO_s_mem()));
    if (!key || !pub || PEM_write_bio_PUBKEY(pub.get(), key.get()) != 1) return {};
    return bioText(pub.get());
}

// Returns an empty string if the statement is malformed, the key is wrong, or signing fails.
// Ed25519 signs in one shot with no separate digest, which is why the digest argument is null.
std::string sign(const std::string& privatePem, const FileStatement& statement) {
    if (!wellFormed(statement)) return {};
    Pkey key = readKey(privatePem, true);
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return {};
    const std::string text = statementText(statement);
    unsigned char sig[kSignatureSize];
    std::size_t len = sizeof sig;
    if (EVP_DigestSign(ctx.get(), sig, &len, reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1 ||
        len != kSignatureSize)
        return {};
    return toHex(sig, len);
}

bool verify(const std::string& publicPem, const FileStatement& statement, const std::string& signatureHex) {
    std::string sig;
    // The statement and signature are checked before the key is parsed; any length other than 64
    // bytes fails.
    if (!wellFormed(statement) || !fromHex(signatureHex, sig) || sig.size() != kSignatureSize) return false;
    Pkey key = readKey(publicPem, false);
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    const std::string text = statementText(statement);
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                            reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
}

// Reads in 64 KiB chunks. sha256 is set only on success, but size is reset to 0 and counts the
// bytes read even when the function returns false.
bool hashFile(const std::string& path, std::string& sha256, std::uint64_t& size) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1;
    size = 0;
    unsigned char buf[64 * 1024];
    while (ok) {
        const std::size_t n = std::fread(buf, 1, sizeof buf, f);
        // fread returning 0 means end of file or an error, and ferror tells which; short reads
        // that are not zero are simply hashed.
        if (n == 0) {
            ok = !std::ferror(f);
            break;
        }
        size += n;
        ok = EVP_DigestUpdate(ctx.get(), buf, n) == 1;
    }
    std::fclose(f);
    unsigned char digest[32];
    unsigned int len = 0;
    if (!ok || EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1) return false;
    sha256 = toHex(digest, len);
    return true;
}

Verdict checkFile(const std::string& publicPem, const FileStatement& statement, const std::string& signatureHex,
                  const std::string& path) {
    // The order of outcomes is Unsigned, BadSignature, Unreadable, then Good or HashMismatch. The
    // file is read only for a statement whose signature verifies.
    if (signatureHex.empty()) return Verdict::Unsigned;
    if (!verify(publicPem, statement, signatureHex)) return Verdict::BadSignature;
    std::string sha;
    std::uint64_t size = 0;
    if (!hashFile(path, sha, size)) return Verdict::Unreadable;
    // Both size and hash must match. hashFile already gives lower-case hex, so only the
    // statement's hash needs lowering.
    return size == statement.size && sha == lower(statement.sha256) ? Verdict::Good : Verdict::HashMismatch;
}

std::string signatureFileText(const FileStatement& statement, const std::string& signatureHex) {
    return statementText(statement) + "signature=" + signatureHex + "\n";
}

bool parseSignatureFile(const std::string& text, FileStatement& statement, std::string& signatureHex) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHead) return false;
    bool haveSize = false;
    // Resetting means keys absent from the text come back empty.
    statement = {};
    signatureHex.clear();
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        // Lines without '=' and unknown keys are skipped, and a repeated key keeps its last value.
        // The value is everything after the first '=', including any later '='.
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "name") statement.name = value;
        else if (key == "version") statement.version = value;
        else if (key == "sha256") statement.sha256 = value;
        else if (key == "signature") signatureHex = value;
        else if (key == "size") {
            char* end = nullptr;
            statement.size = std::strtoull(value.c_str(), &end, 10);
            // The size counts only if the whole value parses; "42" is accepted, but "42x" or "" is
            // not.
            haveSize = !value.empty() && end && *end == 0;
        }
    }
    // The version and hash may still be missing here; verify then rejects a statement without a
    // valid hash.
    return haveSize && !statement.name.empty() && !signatureHex.empty();
}

// Nothing is validated. strtoull reads FileSize up to its first non-digit, so text with no leading
// digits gives 0.
void statementOfRecord(const CUpdateFileField& r, FileStatement& statement, std::string& signatureHex) {
    statement.name = field(r.FileName, sizeof r.FileName);
    statement.version = field(r.Version, sizeof r.Version);
    statement.sha256 = field(r.Sha256, sizeof r.Sha256);
    const std::string size = field(r.FileSize, sizeof r.FileSize);
    char* end = nullptr;
    statement.size = std::strtoull(size.c_str(), &end, 10);
    signatureHex = field(r.Signature, sizeof r.Signature);
}

// Each value is cut to its field size minus one and NUL-terminated by put.
void fillRecord(CUpdateFileField& r, const FileStatement& statement, const std::string& signatureHex) {
    put(r.FileName, statement.name);
    put(r.FileSize, std::to_string(statement.size));
    put(r.Version, statement.version);
    put(r.Sha256, statement.sha256);
    put(r.Signature, signatureHex);
}

}  // namespace pravex::updsig
