#pragma once
// Throwaway certificates for a local HTTPS service: a fresh authority and a server
// certificate for 127.0.0.1 and localhost, or a deliberately bad one.

#include <string>

namespace korvani::test {

enum class CertKind {
  trusted,      // signed by the authority, valid now, names 127.0.0.1 and localhost
  expired,      // signed by the authority, but its validity ended yesterday
  self_signed,  // valid and well named, but signed by its own key, not the authority
  wrong_host,   // signed by the authority, valid now, names only another host
};

// PEM texts: the authority's certificate (what a client trusts), and the server's
// certificate and private key.
struct TestCertificates {
  std::string ca_pem;
  std::string server_cert_pem;
  std::string server_key_pem;
};

// The certificates a client must refuse, each with a few words of the reason it gives.
struct RefusedCertificate {
  CertKind kind;
  const char* reason;
};
inline constexpr RefusedCertificate kRefusedCertificates[] = {
    {.kind = CertKind::expired, .reason = "certificate has expired"},
    {.kind = CertKind::self_signed, .reason = "self-signed certificate"},
    {.kind = CertKind::wrong_host, .reason = "subject name matches"},
};

// Makes a new authority and server certificate of `kind`. Throws std::runtime_error when
// OpenSSL fails.
TestCertificates make_test_certificates(CertKind kind);

}  // namespace korvani::test
