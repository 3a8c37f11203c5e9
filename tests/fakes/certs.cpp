/*
 * Builds a certificate authority in memory with OpenSSL and signs a server certificate for each
 * host on demand. The constructor makes the self-signed CA and one leaf key, which all host
 * certificates share. context_for keeps one TLS context per host and has configure fill it, which
 * can also be called on a context from elsewhere. The kept contexts belong to the authority and
 * are freed with it, so a caller must not free them.
 */
#include "certs.hpp"

#include <stdexcept>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

namespace fakes {

namespace {

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

EVP_PKEY* new_key() {
  EVP_PKEY* k = EVP_EC_gen("P-256");
  check(k != nullptr, "key generation");
  return k;
}

// The order of calls matters: "hash" reads the public key already set on the certificate, and
// "keyid" copies the issuer's subject key identifier, so the CA must have that extension before it
// signs a host. X509_add_ext stores a copy, hence the free here.
void add_ext(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  check(ext != nullptr, "extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

X509* new_cert(EVP_PKEY* key, const std::string& cn, X509* issuer) {
  X509* c = X509_new();
  check(c != nullptr, "certificate");
  // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(c, 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // With the top bit clear, the serial encodes in at most 16 bytes; a set bit would need an extra
  // leading zero byte.
  serial[0] &= 0x7f;
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(c));
  BN_free(bn);
  // Starting a day in the past keeps the certificate valid for a clock that runs somewhat behind.
  X509_gmtime_adj(X509_getm_notBefore(c), -24 * 3600);
  X509_gmtime_adj(X509_getm_notAfter(c), 30L * 24 * 3600);
  X509_set_pubkey(c, key);
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
  // Without an issuer the certificate names itself, as a root does. It is still unsigned here,
  // since callers add extensions first.
  X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name);
  return c;
}

bool is_ip(const std::string& host) {
  return !host.empty() &&
         (host.find_first_not_of("0123456789.") == std::string::npos || host.find(':') != std::string::npos);
}

}  // namespace

CertAuthority::CertAuthority() {
  ca_key_ = new_key();
  ca_cert_ = new_cert(ca_key_, "Ostrel test CA", nullptr);
  add_ext(ca_cert_, ca_cert_, NID_basic_constraints, "critical,CA:TRUE");
  add_ext(ca_cert_, ca_cert_, NID_key_usage, "critical,keyCertSign,cRLSign");
  add_ext(ca_cert_, ca_cert_, NID_subject_key_identifier, "hash");
  check(X509_sign(ca_cert_, ca_key_, EVP_sha256()) > 0, "CA signature");
  leaf_key_ = new_key();
}

CertAuthority::~CertAuthority() {
  for (auto& [_, ctx] : contexts_) SSL_CTX_free(ctx);
  X509_free(ca_cert_);
  EVP_PKEY_free(ca_key_);
  EVP_PKEY_free(leaf_key_);
}

std::string CertAuthority::ca_pem() const {
  BIO* b = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(b, ca_cert_);
  char* data = nullptr;
  long n = BIO_get_mem_data(b, &data);
  // data points into the BIO's own buffer, so the text is copied before the BIO is freed.
  std::string out(data, static_cast<std::size_t>(n));
  BIO_free(b);
  return out;
}

void CertAuthority::configure(SSL_CTX* ctx, const std::string& host) {
  X509* cert = new_cert(leaf_key_, host, ca_cert_);
  std::string san = (is_ip(host) ? "IP:" : "DNS:") + host;
  add_ext(cert, ca_cert_, NID_subject_alt_name, san.c_str());
  add_ext(cert, ca_cert_, NID_basic_constraints, "critical,CA:FALSE");
  add_ext(cert, ca_cert_, NID_key_usage, "critical,digitalSignature");
  add_ext(cert, ca_cert_, NID_ext_key_usage, "serverAuth");
  add_ext(cert, ca_cert_, NID_authority_key_identifier, "keyid");
  // The signature covers the extensions, so it has to come after the last of them.
  check(X509_sign(cert, ca_key_, EVP_sha256()) > 0, "host signature");
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  check(SSL_CTX_use_certificate(ctx, cert) == 1, "use certificate");
  check(SSL_CTX_use_PrivateKey(ctx, leaf_key_) == 1, "use key");
  X509_free(cert);
}

SSL_CTX* CertAuthority::context_for(const std::string& host) {
  // Held while the context is made, so two threads asking for the same new host get one shared
  // context.
  std::lock_guard lock(m_);
  if (auto it = contexts_.find(host); it != contexts_.end()) return it->second;
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  check(ctx != nullptr, "context");
  configure(ctx, host);
  contexts_[host] = ctx;
  return ctx;
}

}  // namespace fakes
