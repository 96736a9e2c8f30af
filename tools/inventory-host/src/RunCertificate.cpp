/*
 * Makes a fresh P-256 key and a certificate signed with it for one IP address, then puts both as
 * PEM files in a private temporary folder. The certificate is its own issuer, so a client has to
 * be given this very certificate to trust it. Key, names and extensions are filled in first and
 * the signature comes last, as it covers them all. The paths of both files stay valid until
 * removal.
 */
#include "InventoryHost/RunCertificate.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace InventoryHost {
namespace {

// Turns an OpenSSL free function into a deleter type, so that each early return below releases
// what was made so far.
template <typename T, void (*Free)(T*)>
struct OpenSslDeleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY, EVP_PKEY_free>>;
using CertificatePtr = std::unique_ptr<X509, OpenSslDeleter<X509, X509_free>>;
using ExtensionPtr = std::unique_ptr<X509_EXTENSION, OpenSslDeleter<X509_EXTENSION, X509_EXTENSION_free>>;
using BignumPtr = std::unique_ptr<BIGNUM, OpenSslDeleter<BIGNUM, BN_free>>;

// BIO_free returns an int, whereas the deleter template takes a function returning void.
void FreeBio(BIO* bio) { BIO_free(bio); }
using BioPtr = std::unique_ptr<BIO, OpenSslDeleter<BIO, FreeBio>>;

constexpr long kValiditySeconds = 2L * 24 * 60 * 60;
// The validity starts five minutes in the past, so a client whose clock is slightly behind still
// accepts the certificate.
constexpr long kClockSkewSeconds = 5L * 60;

// The extensions "openssl req -x509" gives a self-signed certificate, with
// the address as its only name.
bool AddExtensions(X509* certificate, const std::string& ipAddress) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject, because it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    const std::string alternativeName = "IP:" + ipAddress;
    const struct {
        int nid;
        const char* value;
    } extensions[] = {
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_subject_key_identifier, "hash"},
        {NID_authority_key_identifier, "keyid:always"},
        {NID_subject_alt_name, alternativeName.c_str()},
    };
    // Order matters: the authority key identifier is copied from the issuer's subject key
    // identifier, and the issuer is this same certificate, so that one must be added before it.
    // The "hash" value needs the public key to be set already.
    for (const auto& extension : extensions) {
        ExtensionPtr made(X509V3_EXT_conf_nid(nullptr, &context, extension.nid, extension.value));
        // X509_add_ext stores a copy, so the extension made here is still freed by its pointer; -1
        // appends it at the end.
        if (!made || X509_add_ext(certificate, made.get(), -1) != 1) {
            return false;
        }
    }
    return true;
}

bool RandomSerial(X509* certificate) {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        return false;
    }
    // Clearing the top bit leaves 127 random bits: a first byte of 0xFF becomes 0x7F.
    bytes[0] &= 0x7F;  // positive
    BignumPtr serial(BN_bin2bn(bytes, sizeof bytes, nullptr));
    // Writes into the serial number the certificate already owns, so there is nothing to set or
    // free afterwards.
    return serial && BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate)) != nullptr;
}

bool PemText(BIO* bio, std::string& text) {
    char* data = nullptr;
    // data points into the BIO's own memory and has no terminator, so the text is copied by size
    // while the BIO still exists.
    const long size = BIO_get_mem_data(bio, &data);
    if (size <= 0 || data == nullptr) {
        return false;
    }
    text.assign(data, static_cast<std::size_t>(size));
    return true;
}

}  // namespace

bool MakeSelfSignedCertificate(const std::string& ipAddress, std::string& certificatePem, std::string& keyPem,
                               std::string& error) {
    // Set in advance to serve every failure return below, and cleared at the end on success.
    error = "OpenSSL could not make the run's certificate";
    KeyPtr key(EVP_EC_gen("P-256"));
    CertificatePtr certificate(X509_new());
    // The version field counts from zero, so 2 means X.509 version 3, the one that allows
    // extensions.
    if (!key || !certificate || X509_set_version(certificate.get(), 2) != 1 || !RandomSerial(certificate.get()) ||
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -kClockSkewSeconds) == nullptr ||
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kValiditySeconds) == nullptr ||
        X509_set_pubkey(certificate.get(), key.get()) != 1) {
        return false;
    }
    // This name belongs to the certificate and is edited in place; the same name is then set as
    // the issuer, which makes the certificate self-issued.
    X509_NAME* name = X509_get_subject_name(certificate.get());
    const auto* commonName = reinterpret_cast<const unsigned char*>(ipAddress.c_str());
    if (X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, commonName, -1, -1, 0) != 1 ||
        X509_set_issuer_name(certificate.get(), name) != 1 || !AddExtensions(certificate.get(), ipAddress) ||
        X509_sign(certificate.get(), key.get(), EVP_sha256()) <= 0) {
        return false;
    }
    BioPtr certificateBio(BIO_new(BIO_s_mem()));
    BioPtr keyBio(BIO_new(BIO_s_mem()));
    // The key is written without a cipher or passphrase, so its protection rests on the mode of
    // the file it goes into.
    if (!certificateBio || !keyBio || PEM_write_bio_X509(certificateBio.get(), certificate.get()) != 1 ||
        PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
        !PemText(certificateBio.get(), certificatePem) || !PemText(keyBio.get(), keyPem)) {
        return false;
    }
    error.clear();
    return true;
}

bool CRunCertificate::Create(const std::string& ipAddress, std::string& error) {
    std::string certificatePem;
    std::string keyPem;
    if (!MakeSelfSignedCertificate(ipAddress, certificatePem, keyPem, error)) {
        return false;
    }
    // The folder has to exist before the writes, and the chain stops at the first failure with its
    // error. The key is readable by its owner only.
    const bool written = m_folder.Create(error) &&
                         m_folder.Write("key.pem", keyPem, 0600, m_keyFile, error) &&
                         m_folder.Write("certificate.pem", certificatePem, 0644, m_certificateFile, error);
    // Overwrites this copy of the key in memory whether or not the files were written;
    // OPENSSL_cleanse is not optimised away as a plain memset could be.
    OPENSSL_cleanse(keyPem.data(), keyPem.size());
    if (!written) {
        // A failed write can leave the folder or the key file behind; this deletes them and
        // empties both paths.
        Remove();
    }
    return written;
}

// Deletes the files with their folder and clears the paths, so that none is left naming a deleted
// file.
void CRunCertificate::Remove() {
    m_folder.Remove();
    m_certificateFile.clear();
    m_keyFile.clear();
}

}  // namespace InventoryHost
