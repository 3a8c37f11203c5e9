// A throw-away certificate authority and the per-host certificates it signs.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <openssl/ssl.h>

namespace fakes {

class CertAuthority {
 public:
  CertAuthority();
  ~CertAuthority();
  CertAuthority(const CertAuthority&) = delete;
  CertAuthority& operator=(const CertAuthority&) = delete;

  // The CA certificate as PEM text.
  std::string ca_pem() const;
  // A server TLS context whose certificate names `host` (a DNS name or an IP address); made on
  // first use and kept.
  SSL_CTX* context_for(const std::string& host);
  // Gives `ctx` a certificate for `host`.
  void configure(SSL_CTX* ctx, const std::string& host);

 private:
  EVP_PKEY* ca_key_ = nullptr;
  X509* ca_cert_ = nullptr;
  EVP_PKEY* leaf_key_ = nullptr;
  std::mutex m_;
  std::unordered_map<std::string, SSL_CTX*> contexts_;
};

}  // namespace fakes
