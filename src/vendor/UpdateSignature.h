#pragma once
// Signed update files. A release signs, for every file it publishes, a short
// statement of the file's name, dotted version, size and SHA-256 with its
// Ed25519 key; the terminal and the updater accept a file only when the
// statement verifies under the public key shipped with the program and the
// file on disk has exactly that size and SHA-256. Signing the name and the
// version keeps a server from passing one signed file off as another.
//
// The statement travels in the offered file record (CUpdateFileField) and,
// on the publishing side, in "<file>.sig" beside the file: the statement's
// lines followed by "signature=<hex>". Shared by the terminal, the updater,
// the signing tool and the simulated counter. Any thread.
#include <cstdint>
#include <string>

#include "vendor/records/Update.h"

namespace pravex::updsig {

struct FileStatement {
    std::string name;
    std::string version;
    std::uint64_t size = 0;
    std::string sha256;  // 64 lower-case hexadecimal digits
};

// The exact bytes that are signed.
std::string statementText(const FileStatement& statement);

// A new Ed25519 key pair as PEM texts (PKCS#8 private, SubjectPublicKeyInfo public).
bool generateKeyPair(std::string& privatePem, std::string& publicPem);
// The public key of a private key, or empty.
std::string publicKeyOf(const std::string& privatePem);
// 128 lower-case hexadecimal digits, or empty when the key is not an Ed25519 private key.
std::string sign(const std::string& privatePem, const FileStatement& statement);
// True only for an Ed25519 public key under which the signature verifies.
bool verify(const std::string& publicPem, const FileStatement& statement, const std::string& signatureHex);

// Lower-case hexadecimal SHA-256 of a file and its size; false when unreadable.
bool hashFile(const std::string& path, std::string& sha256, std::uint64_t& size);

// What a downloaded or staged file is worth: only Good may be installed or run.
enum class Verdict { Good, Unsigned, BadSignature, HashMismatch, Unreadable };
// Checks the signature of the statement first, then that the file at `path`
// has the stated size and SHA-256.
Verdict checkFile(const std::string& publicPem, const FileStatement& statement, const std::string& signatureHex,
                  const std::string& path);

// "<file>.sig" text: the statement's lines and "signature=<hex>".
std::string signatureFileText(const FileStatement& statement, const std::string& signatureHex);
bool parseSignatureFile(const std::string& text, FileStatement& statement, std::string& signatureHex);

// The statement and signature an offered record carries (empty fields stay empty).
void statementOfRecord(const CUpdateFileField& record, FileStatement& statement, std::string& signatureHex);
// Fills the record's name, size, version, SHA-256 and signature fields.
void fillRecord(CUpdateFileField& record, const FileStatement& statement, const std::string& signatureHex);

}  // namespace pravex::updsig
