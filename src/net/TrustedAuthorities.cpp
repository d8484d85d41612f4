#include "net/TrustedAuthorities.h"

#include <QFile>

#include <curl/curl.h>

#include <mutex>

namespace {

std::mutex g_lock;
QByteArray g_added;  // the added authorities, PEM
QByteArray g_bundle; // the system's bundle and the added ones, as handles get it

constexpr qint64 kMaxBundleBytes = 16 * 1024 * 1024;

QByteArray SystemBundle() {
    // The bundle libcurl would use on its own; without one the added authorities stand alone.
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
    std::lock_guard guard(g_lock);
    g_added += pem;
    if (!g_added.endsWith('\n')) g_added += '\n';
    g_bundle = SystemBundle() + '\n' + g_added;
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
        return;
    }
    // libcurl copies the blob, so a later change of the bundle never pulls it from under a transfer. An
    // https:// proxy is checked with the same authorities.
    curl_blob blob{g_bundle.data(), size_t(g_bundle.size()), CURL_BLOB_COPY};
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
    curl_easy_setopt(curl, CURLOPT_PROXY_CAINFO_BLOB, &blob);
}
