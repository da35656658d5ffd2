/*
 * Makes a new authority and a server certificate in memory and returns the authority's
 * certificate, the server's certificate and the server's private key as PEM text. Each certificate
 * is filled in by new_cert, given its issuer and extensions, and signed last. The kind asked for
 * changes the server certificate's dates, host names or signer. The authority's own key is not
 * returned, so nothing more can be signed by it afterwards. A step that fails its check throws,
 * and the owning pointers free what was made so far.
 */
#include "support/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace korvani::test {
namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;
using BioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;

constexpr long kDay = 24 * 60 * 60;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

KeyPtr new_key() {
  KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  check(key != nullptr, "key generation failed");
  return key;
}

void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The context tells OpenSSL which certificates a value refers to: "hash" is worked out from the
  // public key of `cert`, which must be set by then.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  check(ext != nullptr, "bad extension");
  // X509_add_ext adds a copy, so the extension made here is still ours to free.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A certificate for `key` named `common_name`, valid from `from` to `to` seconds from now,
// without extensions or signature yet.
CertPtr new_cert(EVP_PKEY* key, const char* common_name, long serial, long from, long to) {
  CertPtr cert(X509_new(), X509_free);
  check(cert != nullptr, "out of memory");
  // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), from);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), to);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  return cert;
}

// Each authority has a name of its own, so that one never passes for another.
std::string authority_name() {
  unsigned char bytes[6];
  check(RAND_bytes(bytes, sizeof bytes) == 1, "no random bytes");
  std::string name = "korvani test authority ";
  for (unsigned char b : bytes) {
    // Two hex digits and the terminating zero; six bytes make a suffix of 12 digits.
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", b);
    name += hex;
  }
  return name;
}

CertPtr make_authority(EVP_PKEY* key) {
  CertPtr ca = new_cert(key, authority_name().c_str(), 1, -kDay, 30 * kDay);
  // Issuer and subject are the same name, which makes this a root.
  X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
  add_extension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
  add_extension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  add_extension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
  // The signature covers the names, dates and extensions, so nothing may change after it.
  // X509_sign returns the signature's size, or 0 on failure.
  check(X509_sign(ca.get(), key, EVP_sha256()) > 0, "signing the authority failed");
  return ca;
}

CertPtr make_server(EVP_PKEY* key, CertKind kind, X509* ca, EVP_PKEY* ca_key) {
  const bool expired = kind == CertKind::expired;
  // An expired certificate runs from two days ago to one day ago; the other kinds run from a day
  // ago to 30 days ahead.
  CertPtr cert =
      new_cert(key, "127.0.0.1", 2, expired ? -2 * kDay : -kDay, expired ? -kDay : 30 * kDay);
  const bool own = kind == CertKind::self_signed;
  // A self-signed certificate names itself as issuer and is signed with its own key below, so it
  // does not chain to the authority returned beside it. Issuer and signing key must be chosen
  // together, or the signature would not verify.
  X509* issuer = own ? cert.get() : ca;
  X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer));
  add_extension(cert.get(), issuer, NID_basic_constraints, "critical,CA:FALSE");
  add_extension(cert.get(), issuer, NID_ext_key_usage, "serverAuth");
  // Clients match the host against these names when they are present, so wrong_host fails although
  // the common name is still 127.0.0.1.
  add_extension(
      cert.get(), issuer, NID_subject_alt_name,
      kind == CertKind::wrong_host ? "DNS:wrong-host.invalid" : "IP:127.0.0.1,DNS:localhost");
  check(X509_sign(cert.get(), own ? key : ca_key, EVP_sha256()) > 0, "signing failed");
  return cert;
}

template <typename Write>
std::string pem(Write write) {
  BioPtr bio(BIO_new(BIO_s_mem()), BIO_free);
  check(bio != nullptr && write(bio.get()) == 1, "writing PEM failed");
  char* data = nullptr;
  // `data` points into the BIO's own buffer, so the text is copied out before the BIO is freed.
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

TestCertificates make_test_certificates(CertKind kind) {
  KeyPtr ca_key = new_key();
  CertPtr ca = make_authority(ca_key.get());
  KeyPtr key = new_key();
  CertPtr cert = make_server(key.get(), kind, ca.get(), ca_key.get());
  return {
      pem([&](BIO* bio) { return PEM_write_bio_X509(bio, ca.get()); }),
      pem([&](BIO* bio) { return PEM_write_bio_X509(bio, cert.get()); }),
      pem([&](BIO* bio) {
        // No cipher is given, so the key is written unencrypted and loads without a passphrase.
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
      }),
  };
}

}  // namespace korvani::test
