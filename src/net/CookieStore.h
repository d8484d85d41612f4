// The program's one cookie store, shared by every request (and later the login browser).
// Requests run on many threads at once, so every access is locked.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>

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
    // domain's oldest cookies first; the total bound evicts from the foreign domain that holds the most.
    // Cookies of the photo site's domains and of the domains the user brought cookies for (the login
    // browser, an import) are never evicted for room.
    static constexpr int kMaxPerDomain = 60;
    static constexpr int kMaxTotal = 1000;

    static CookieStore& Shared();

    void add(const Cookie& cookie); // replaces the cookie with the same name, domain and path
    // Cookies the user brought (a login in the browser, an import): their domains are kept from now on
    // (a cookie the store already holds as it is brings nothing new). Saved once for all of them.
    void addKept(const QList<Cookie>& cookies);
    void addAll(const QList<Cookie>& cookies); // as add, one after another, saved once
    bool remove(const QByteArray& name, const QByteArray& domain, const QByteArray& path = "/");
    void clear();
    QList<Cookie> list() const;
    // What a request to this host (a web address's host) is given: the cookies whose domain matches it, and
    // those of its site (its domain's last two labels), for a redirect to another of the site's hosts.
    // Cookies of other sites stay out of the request's way.
    QList<Cookie> listFor(const QString& host) const;
    // Whether the total bound may evict this domain's cookies.
    bool isForeign(const QByteArray& domain) const;

    // The file the store is kept in (created readable by the user only). Every change is saved to it, by the
    // thread that made it or by one already saving; another program's changes to the file are merged in
    // first (by name, domain and path), under the data folder's lock.
    bool load(const QString& path);
    bool save(const QString& path) const;
    void setFile(const QString& path);

    // Used by the transport: what a request started with, what its handle held afterwards, and the names
    // of the cookies its responses set. A cookie is removed only when a response named it (expired or
    // replaced it): a handle that lost cookies for any other reason deletes nothing.
    void merge(const QList<Cookie>& before, const QList<Cookie>& after, const QSet<QByteArray>& setNames);

private:
    struct Key {
        QByteArray name, domain, path;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.name, k.domain, k.path); }
    static Key KeyOf(const Cookie& c) { return {c.name, c.domain, c.path}; }

    void saveChanges();
    void insertLocked(const Cookie& cookie);
    void removeLocked(qsizetype index);
    bool dropExpiredLocked();
    bool isForeignLocked(const QByteArray& domainKey) const;
    void mergeFileLocked(const QList<Cookie>& onDisk, const QSet<QByteArray>& keptOnDisk);

    mutable std::mutex m_lock;
    std::mutex m_saveLock; // held by the one thread writing the file
    QList<Cookie> m_cookies;
    QSet<QByteArray> m_kept; // domain keys the user brought cookies for
    QString m_file;
    bool m_dirty = false;
    // What this program changed since the file was last read: a cookie set, or none for a removed one.
    QHash<Key, std::optional<Cookie>> m_changes;
    bool m_cleared = false;
};
