/*
 * Creates a key pair and a self-signed certificate, and points the settings of server and client
 * at them. InstallTls drives the steps: SelfSigned builds the certificate in memory, WritePem
 * stores the files with fixed modes, and TurnOn edits the two settings files. These edits come
 * last, so a failure while making or writing the key or certificate leaves the settings as they
 * were. OpenSSL failures go through Check or Fail, which turn them into plat::EInOutError.
 */
#include "tools/pivotra/TlsFiles.h"

#include "platform/automation/RpcSettings.h"
#include "platform/core/Exception.h"
#include "platform/core/IniFile.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pivotra {
namespace {

namespace fs = std::filesystem;

// Relative to the server folder; the same text forms the file's path and the value written to the
// settings, so both change together.
constexpr const char* kKeyFile = "tls/appsv08s.key";
constexpr const char* kCertificateFile = "tls/appsv08s.crt";
constexpr const char* kClientCopy = "appsv08s.crt";
constexpr long kValidDays = 3650;

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

// Takes the oldest entry of OpenSSL's error queue as the reason; with an empty queue the text
// stays "unknown reason".
[[noreturn]] void Fail(const std::string& what)
{
    char reason[256] = "unknown reason";
    if (const unsigned long code = ERR_get_error())
        ERR_error_string_n(code, reason, sizeof reason);
    throw plat::EInOutError("Cannot make the TLS certificate: " + what + ": " + reason, EIO);
}

// OpenSSL calls differ in their failure values, 0 or negative, so only a positive result passes.
// X509_sign answers the signature's size, which fits this test.
void Check(int result, const char* what)
{
    if (result <= 0)
        Fail(what);
}

void AddExtension(X509* certificate, int nid, const std::string& value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate because it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (!extension)
        Fail(OBJ_nid2sn(nid));
    const int added = X509_add_ext(certificate, extension, -1);
    // X509_add_ext stores a copy, so this one is freed whether or not the call succeeded, and
    // before Check can raise.
    X509_EXTENSION_free(extension);
    Check(added, OBJ_nid2sn(nid));
}

std::string AltNames(const std::vector<std::string>& hosts)
{
    std::string names;
    std::vector<std::string> seen;
    for (const std::string& host : hosts) {
        if (std::find(seen.begin(), seen.end(), host) != seen.end())
            continue;
        seen.push_back(host);
        const bool address = !host.empty() && host.find_first_not_of("0123456789.:abcdefABCDEF") == std::string::npos
                             && host.find_first_of(".:") != std::string::npos;
        names += (names.empty() ? "" : ",") + std::string(address ? "IP:" : "DNS:") + host;
    }
    return names;
}

Certificate SelfSigned(EVP_PKEY* key, const std::vector<std::string>& hosts)
{
    Certificate certificate(X509_new());
    if (!certificate)
        Fail("X509_new");
    // The field counts from zero: 2 means X.509 version 3, which extensions require.
    Check(X509_set_version(certificate.get(), 2), "version");
    std::unique_ptr<BIGNUM, decltype(&BN_free)> serial(BN_new(), BN_free);
    // 127 random bits keep the serial number positive and within 16 bytes, and make a repeat on a
    // later run improbable.
    Check(serial && BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY), "serial number");
    if (!BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate.get())))
        Fail("serial number");
    if (!X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0)
        || !X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kValidDays * 24 * 3600))
        Fail("validity");
    // This is the certificate's own name object, edited in place and then copied as the issuer.
    X509_NAME* name = X509_get_subject_name(certificate.get());
    Check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>("appsv08s"), -1, -1, 0),
          "subject");
    Check(X509_set_issuer_name(certificate.get(), name), "issuer");
    Check(X509_set_pubkey(certificate.get(), key), "public key");
    AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(certificate.get(), NID_key_usage, "critical,digitalSignature");
    AddExtension(certificate.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(certificate.get(), NID_subject_alt_name, AltNames(hosts));
    // The signature covers all the fields above, so it has to come last.
    Check(X509_sign(certificate.get(), key, EVP_sha256()), "signature");
    return certificate;
}

// Writes through a descriptor opened with `mode`, whatever the umask.
template <typename Write>
void WritePem(const std::string& path, mode_t mode, Write write)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    // open applies the umask and ignores the mode of a file that already exists; fchmod sets it
    // before any content is written.
    if (fd < 0 || ::fchmod(fd, mode) != 0) {
        // Kept now, since close may overwrite errno.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        throw plat::EInOutError("Cannot write " + path + ": " + std::strerror(error), error);
    }
    FILE* file = ::fdopen(fd, "w");
    const bool written = file && write(file) > 0;
    // After a successful fdopen the stream owns the descriptor and fclose closes it; only a failed
    // fdopen leaves it to be closed here.
    if (!file)
        ::close(fd);
    // fclose is tested first so that the stream is closed even after a failed write; it also
    // reports errors of the buffered output.
    if ((file && std::fclose(file) != 0) || !written)
        throw plat::EInOutError("Cannot write " + path, EIO);
}

void TurnOn(const std::string& iniPath, const std::string& certificate, const char* key)
{
    std::error_code ec;
    // Read before the rewrite and put back after it, so that saving the settings does not alter
    // who may read them.
    const fs::perms mode = fs::status(iniPath, ec).permissions();
    plat::TIniFile ini(iniPath);
    ini.WriteString(plat::kRemotingSection, plat::kRemotingTls, "1");
    ini.WriteString(plat::kRemotingSection, plat::kRemotingCertificate, certificate);
    // The client's settings get no key, as the private key stays with the server.
    if (key)
        ini.WriteString(plat::kRemotingSection, plat::kRemotingKey, key);
    ini.UpdateFile();
    if (!ec)
        fs::permissions(iniPath, mode, fs::perm_options::replace, ec);
}

} // namespace

std::string InstallTls(const std::string& clientFolder, const std::string& serverFolder, const std::vector<std::string>& hosts,
                const std::function<void(const std::string&)>& making)
{
    // The folders are joined to file names directly, so both arguments must end in a separator.
    making(serverFolder + "tls");
    making(clientFolder + kClientCopy);
    std::error_code ec;
    fs::create_directories(serverFolder + "tls", ec);
    if (ec)
        throw plat::EInOutError("Cannot create the folder " + serverFolder + "tls: " + ec.message(), ec.value());
    Key key(EVP_EC_gen("P-256"));
    if (!key)
        Fail("key generation");
    const Certificate certificate = SelfSigned(key.get(), hosts);
    // The key is written without a passphrase, so the file mode is what keeps other users from
    // reading it.
    WritePem(serverFolder + kKeyFile, 0600, [&](FILE* file) {
        return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    // Both sides get the identical certificate; a new run replaces key and certificate together,
    // so an older client copy no longer matches.
    for (const std::string& path : {serverFolder + kCertificateFile, clientFolder + kClientCopy})
        WritePem(path, 0644, [&](FILE* file) { return PEM_write_X509(file, certificate.get()); });
    TurnOn(serverFolder + "PivotraS.ini", kCertificateFile, kKeyFile);
    TurnOn(clientFolder + "PivotraC.ini", kClientCopy, nullptr);
    return serverFolder + kKeyFile;
}

} // namespace pivotra
