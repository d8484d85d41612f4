// The program's one cookie store, shared by every request (and later the login browser).
// Requests run on many threads at once, so every access is locked.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <mutex>

struct Cookie {
    QByteArray name;
    QByteArray value;
    QByteArray domain; // a leading "." also matches sub-hosts; without it the cookie is host-only
    QByteArray path = "/";
    int64_t expiry = 0; // seconds since 1970; 0 = ends with the session
    bool secure = false;
    bool httpOnly = false;

    bool sameKey(const Cookie& o) const { return name == o.name && domain == o.domain && path == o.path; }
    bool operator==(const Cookie& o) const = default;

    // One line of the Netscape cookie-file format that libcurl reads and writes.
    QByteArray toNetscapeLine() const;
    static bool fromNetscapeLine(const QByteArray& line, Cookie& out);
};

class CookieStore {
public:
    // Bounds, so that no site can grow the store (and the file) without limit. A flood evicts its own
    // domain's oldest cookies first; the total bound evicts from the domain that holds the most.
    static constexpr int kMaxPerDomain = 60;
    static constexpr int kMaxTotal = 1000;

    static CookieStore& Shared();

    void add(const Cookie& cookie);            // replaces the cookie with the same name, domain and path
    void addAll(const QList<Cookie>& cookies); // as add, one after another, saved once
    bool remove(const QByteArray& name, const QByteArray& domain, const QByteArray& path = "/");
    void clear();
    QList<Cookie> list() const;

    // The file the store is kept in (created readable by the user only); every change is saved to it,
    // by the thread that made it or by one already saving.
    bool load(const QString& path);
    bool save(const QString& path) const;
    void setFile(const QString& path);

    // Used by the transport: what a request started with, what its handle held afterwards, and the names
    // of the cookies its responses set. A cookie is removed only when a response named it (expired or
    // replaced it): a handle that lost cookies for any other reason deletes nothing.
    void merge(const QList<Cookie>& before, const QList<Cookie>& after, const QSet<QByteArray>& setNames);

private:
    void saveChanges();
    void insertLocked(const Cookie& cookie);
    bool dropExpiredLocked();

    mutable std::mutex m_lock;
    std::mutex m_saveLock; // held by the one thread writing the file
    QList<Cookie> m_cookies;
    QString m_file;
    bool m_dirty = false;
};
