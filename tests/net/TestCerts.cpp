/*
 * Creates, once per process, a throw-away certificate set with OpenSSL: three P-256 keys, a
 * self-signed test CA, an unrelated self-signed CA and a localhost server certificate signed by
 * the test CA. makeCert builds and signs each certificate, addExtension attaches its X.509v3
 * extensions, and writePem stores the certificates and the server key as PEM files in a temporary
 * directory. generate records the first failure in error and returns early. testCerts caches the
 * result in a function-local static, so later calls reuse the same files.
 */
#include "TestCerts.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace pravex::net::test {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

bool addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    // The context links issuer and subject, so extensions that refer to the issuer resolve against
    // it.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    // Index -1 appends the extension, and the local copy is freed whether or not adding it
    // succeeded.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for `key` named `cn`, signed by issuer (itself when null).
CertPtr makeCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, long serial, bool ca) {
    CertPtr cert(X509_new(), X509_free);
    X509* x = cert.get();
    // Version value 2 means X.509 v3, which extensions require.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
    // Valid from an hour ago until two days ahead, so a small clock difference cannot make the
    // certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 2 * 86400);
    X509_set_pubkey(x, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(x), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    // A null issuer makes the certificate self-signed: its issuer name equals its own subject, and
    // it is signed with its own key.
    X509_set_issuer_name(x, X509_get_subject_name(issuer ? issuer : x));
    X509* signer = issuer ? issuer : x;
    const bool extOk = ca ? addExtension(x, signer, NID_basic_constraints, "critical,CA:TRUE") &&
                                addExtension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign")
                          : addExtension(x, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
                                addExtension(x, signer, NID_ext_key_usage, "serverAuth");
    // Returns a null pointer on any failure, and callers test for it before use.
    if (!extOk || X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256()) == 0) return CertPtr(nullptr, X509_free);
    return cert;
}

bool writePem(const QString& path, X509* cert, EVP_PKEY* key) {
    BIO* bio = BIO_new_file(path.toLocal8Bit().constData(), "w");
    if (!bio) return false;
    // Writes the certificate when one is given, otherwise the private key without encryption.
    const bool ok = cert ? PEM_write_bio_X509(bio, cert) == 1
                         : PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    BIO_free(bio);
    return ok;
}

TestCerts generate() {
    // Static, so the directory and its files outlive generate and are removed only at program
    // exit.
    static QTemporaryDir dir(QDir::tempPath() + "/pravex-net-certs-XXXXXX");
    TestCerts c;
    const QString d = dir.path();
    KeyPtr caKey(EVP_EC_gen("prime256v1"), EVP_PKEY_free);
    KeyPtr otherKey(EVP_EC_gen("prime256v1"), EVP_PKEY_free);
    KeyPtr serverKey(EVP_EC_gen("prime256v1"), EVP_PKEY_free);
    if (!caKey || !otherKey || !serverKey) {
        c.error = "cannot generate EC keys";
        return c;
    }
    CertPtr ca = makeCert(caKey.get(), "Pravex Test CA", nullptr, nullptr, 1, true);
    CertPtr other = makeCert(otherKey.get(), "Unrelated CA", nullptr, nullptr, 2, true);
    if (!ca || !other) {
        c.error = "cannot make CA certificates";
        return c;
    }
    CertPtr server = makeCert(serverKey.get(), "localhost", ca.get(), caKey.get(), 3, false);
    if (!server) {
        c.error = "cannot make the server certificate";
        return c;
    }
    c.caFile = d + "/ca.pem";
    c.otherCaFile = d + "/other.pem";
    c.serverCert = d + "/server.pem";
    c.serverKey = d + "/server.key";
    if (!writePem(c.caFile, ca.get(), nullptr) || !writePem(c.otherCaFile, other.get(), nullptr) ||
        !writePem(c.serverCert, server.get(), nullptr) || !writePem(c.serverKey, nullptr, serverKey.get()))
        c.error = "cannot write certificate files to " + d;
    return c;
}

}  // namespace

const TestCerts& testCerts() {
    // Built on the first call; a failed generation is cached as well, and callers check it through
    // ok().
    static const TestCerts certs = generate();
    return certs;
}

}  // namespace pravex::net::test
