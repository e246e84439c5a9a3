/*
 * Builds X.509 certificates with OpenSSL and hands them out as PEM text. The constructor makes a
 * key and a certificate that names itself as issuer and is signed with its own key. Issuing
 * follows the same path with a new key, but takes the issuer name and the signature from the
 * authority held in the state. In both cases names and extensions go in before signing, because
 * the signature covers them.
 */
#include "testing/TestCertificateAuthority.h"

#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QFile>
#include <stdexcept>

namespace ostrel::testing {
namespace {

struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Certificate = std::unique_ptr<X509, CertificateDeleter>;

// Turns a failed OpenSSL call into an exception; the owning pointers then free what was built so
// far.
void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate authority: ") + what);
}

Key makeKey() {
  Key key(EVP_EC_gen("P-256"));
  check(key != nullptr, "key generation");
  return key;
}

// The context lets OpenSSL compute values from the certificates: "hash" reads the subject's public
// key, and "keyid" copies the issuer's key identifier. The new extension is appended as a copy, so
// the local one is freed here.
void addExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  check(extension != nullptr, "extension");
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

// Returns an unsigned certificate without an issuer; the caller sets the issuer, adds the
// extensions and signs.
Certificate makeCertificate(EVP_PKEY* key, const QString& commonName) {
  Certificate certificate(X509_new());
  check(certificate != nullptr, "certificate");
  // Versions count from zero, so 2 means X.509 v3, which extensions require.
  X509_set_version(certificate.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // Keeps the encoded serial within 16 bytes: a first byte of 0xff becomes 0x7f, and no leading
  // zero byte is needed to mark the number as positive.
  serial[0] &= 0x7f;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
  BN_free(number);
  // Valid from a day ago, so a clock that runs somewhat behind still accepts it.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -24 * 3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 10L * 365 * 24 * 3600);
  X509_set_pubkey(certificate.get(), key);
  const QByteArray name = commonName.toUtf8();
  X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate.get()), "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(name.constData()), -1, -1, 0);
  return certificate;
}

QByteArray pem(X509* certificate) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, certificate);
  char* data = nullptr;
  // `data` points into the BIO's own memory, so the bytes are copied before the BIO is freed.
  const long length = BIO_get_mem_data(bio, &data);
  QByteArray bytes(data, static_cast<qsizetype>(length));
  BIO_free(bio);
  return bytes;
}

QByteArray pem(EVP_PKEY* key) {
  BIO* bio = BIO_new(BIO_s_mem());
  // Without a cipher or passphrase the key is written unencrypted, so it loads without a password.
  PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio, &data);
  QByteArray bytes(data, static_cast<qsizetype>(length));
  BIO_free(bio);
  return bytes;
}

}  // namespace

struct TestCertificateAuthority::State {
  Key key;
  Certificate certificate;
};

TestCertificateAuthority::TestCertificateAuthority(const QString& commonName)
    : state_(std::make_unique<State>()) {
  state_->key = makeKey();
  state_->certificate = makeCertificate(state_->key.get(), commonName);
  X509* certificate = state_->certificate.get();
  X509_set_issuer_name(certificate, X509_get_subject_name(certificate));
  addExtension(certificate, certificate, NID_basic_constraints, "critical,CA:TRUE");
  addExtension(certificate, certificate, NID_key_usage, "critical,keyCertSign,cRLSign");
  // Must be present before `issue` runs: the "keyid" of an issued certificate is copied from this
  // identifier.
  addExtension(certificate, certificate, NID_subject_key_identifier, "hash");
  check(X509_sign(certificate, state_->key.get(), EVP_sha256()) > 0, "signing the CA");
}

TestCertificateAuthority::~TestCertificateAuthority() = default;

QByteArray TestCertificateAuthority::certificatePem() const {
  return pem(state_->certificate.get());
}

TestCertificateAuthority::Identity TestCertificateAuthority::issue(
    const QStringList& dnsNames, const QStringList& ipAddresses) const {
  Key key = makeKey();
  const QString commonName = dnsNames.isEmpty() ? ipAddresses.value(0) : dnsNames.first();
  Certificate certificate = makeCertificate(key.get(), commonName);
  X509* ca = state_->certificate.get();
  X509_set_issuer_name(certificate.get(), X509_get_subject_name(ca));
  QStringList names;
  for (const QString& dns : dnsNames) names.append(QStringLiteral("DNS:") + dns);
  for (const QString& ip : ipAddresses) names.append(QStringLiteral("IP:") + ip);
  addExtension(certificate.get(), ca, NID_basic_constraints, "critical,CA:FALSE");
  addExtension(certificate.get(), ca, NID_ext_key_usage, "serverAuth");
  addExtension(certificate.get(), ca, NID_authority_key_identifier, "keyid");
  if (!names.isEmpty()) {
    addExtension(certificate.get(), ca, NID_subject_alt_name, names.join(u',').toStdString());
  }
  check(X509_sign(certificate.get(), state_->key.get(), EVP_sha256()) > 0, "signing");
  return Identity{pem(certificate.get()), pem(key.get())};
}

bool TestCertificateAuthority::writeCertificate(const QString& path) const {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(certificatePem()) >= 0;
}

}  // namespace ostrel::testing
