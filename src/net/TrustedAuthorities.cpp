#include "net/TrustedAuthorities.h"

#include <QFile>

#include <curl/curl.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <mutex>

namespace {

std::mutex g_lock;
QByteArray g_added;  // the added authorities, PEM
QByteArray g_bundle; // what handles get: the added authorities, or the system's bundle with them

constexpr qint64 kMaxBundleBytes = 16 * 1024 * 1024;

// The bundle libcurl would use on its own; empty without one.
QByteArray SystemBundle() {
    CURL* probe = curl_easy_init();
    char* path = nullptr;
    QByteArray bytes;
    if (probe && curl_easy_getinfo(probe, CURLINFO_CAINFO, &path) == CURLE_OK && path) {
        QFile f(QFile::decodeName(path));
        if (f.open(QIODevice::ReadOnly)) bytes = f.read(kMaxBundleBytes);
    }
    curl_easy_cleanup(probe);
    return bytes;
}

// libcurl's own default; a handle that had another is set back to it.
const QByteArray& SystemFolder() {
    static const QByteArray folder = [] {
        CURL* probe = curl_easy_init();
        char* path = nullptr;
        QByteArray found;
        if (probe && curl_easy_getinfo(probe, CURLINFO_CAPATH, &path) == CURLE_OK && path) found = path;
        curl_easy_cleanup(probe);
        return found;
    }();
    return folder;
}

void ApplySystemFolder(CURL* curl) {
    const char* folder = SystemFolder().isEmpty() ? nullptr : SystemFolder().constData();
    curl_easy_setopt(curl, CURLOPT_CAPATH, folder);
    curl_easy_setopt(curl, CURLOPT_PROXY_CAPATH, folder);
}

// Why the file's certificates cannot all be used, naming the first block (from 1) that does not parse as one;
// empty when every block does. One broken block would make the TLS library drop the whole bundle, the
// system's authorities with it.
QString BrokenCertificateBlock(const QByteArray& pem) {
    static const QByteArray begin = "-----BEGIN CERTIFICATE-----", end = "-----END CERTIFICATE-----";
    int number = 0;
    for (qsizetype at = pem.indexOf(begin); at >= 0; at = pem.indexOf(begin, at + begin.size())) {
        ++number;
        const qsizetype stop = pem.indexOf(end, at + begin.size());
        if (stop < 0) return QStringLiteral("certificate block %1 has no end line").arg(number);
        const QByteArray block = pem.mid(at, stop + end.size() - at);
        BIO* bio = BIO_new_mem_buf(block.constData(), int(block.size()));
        X509* certificate = bio ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr;
        X509_free(certificate);
        BIO_free(bio);
        if (!certificate) return QStringLiteral("certificate block %1 is not a certificate").arg(number);
    }
    return {};
}

} // namespace

bool AddTrustedAuthorities(const QString& pemFile, QString* error) {
    QFile f(pemFile);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    const QByteArray pem = f.read(kMaxBundleBytes);
    if (!pem.contains("-----BEGIN CERTIFICATE-----")) {
        if (error) *error = QStringLiteral("no PEM certificate in it");
        return false;
    }
    if (const QString broken = BrokenCertificateBlock(pem); !broken.isEmpty()) {
        if (error) *error = broken;
        return false;
    }
    std::lock_guard guard(g_lock);
    g_added += pem;
    if (!g_added.endsWith('\n')) g_added += '\n';
    // Beside the system's hashed folder, which is looked up per certificate, the handles get only the added
    // authorities: a whole bundle in memory is parsed again at every handshake (tens of milliseconds each).
    g_bundle = SystemFolder().isEmpty() ? SystemBundle() + '\n' + g_added : g_added;
    return true;
}

void ClearTrustedAuthorities() {
    std::lock_guard guard(g_lock);
    g_added.clear();
    g_bundle.clear();
}

void ApplyTrustedAuthorities(CURL* curl) {
    std::lock_guard guard(g_lock);
    if (g_bundle.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, nullptr);
        curl_easy_setopt(curl, CURLOPT_PROXY_CAINFO_BLOB, nullptr);
        ApplySystemFolder(curl);
        return;
    }
    // libcurl copies the blob, so a later change of the bundle never pulls it from under a transfer. An
    // https:// proxy is checked with the same authorities.
    curl_blob blob{g_bundle.data(), size_t(g_bundle.size()), CURL_BLOB_COPY};
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
    curl_easy_setopt(curl, CURLOPT_PROXY_CAINFO_BLOB, &blob);
    ApplySystemFolder(curl);
}
