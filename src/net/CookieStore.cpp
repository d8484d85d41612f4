#include "net/CookieStore.h"

#include "base/AtomicFile.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <ctime>

QByteArray Cookie::toNetscapeLine() const {
    QByteArray line;
    if (httpOnly) line += "#HttpOnly_";
    line += domain;
    line += domain.startsWith('.') ? "\tTRUE\t" : "\tFALSE\t";
    line += path.isEmpty() ? QByteArray("/") : path;
    line += secure ? "\tTRUE\t" : "\tFALSE\t";
    line += QByteArray::number(static_cast<qlonglong>(expiry));
    line += '\t';
    line += name;
    line += '\t';
    line += value;
    return line;
}

bool Cookie::fromNetscapeLine(const QByteArray& rawLine, Cookie& out) {
    QByteArray line = rawLine;
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    Cookie c;
    if (line.startsWith("#HttpOnly_")) {
        c.httpOnly = true;
        line.remove(0, 10);
    } else if (line.isEmpty() || line.startsWith('#')) {
        return false;
    }
    const QList<QByteArray> f = line.split('\t');
    if (f.size() < 7 || f[0].isEmpty() || f[5].isEmpty()) return false;
    c.domain = f[0];
    // curl marks sub-host matching in the second field; keep it in the leading dot.
    if (f[1] == "TRUE" && !c.domain.startsWith('.')) c.domain.prepend('.');
    c.path = f[2];
    c.secure = f[3] == "TRUE";
    c.expiry = f[4].toLongLong();
    c.name = f[5];
    c.value = f.mid(6).join('\t');
    out = c;
    return true;
}

CookieStore& CookieStore::Shared() {
    static CookieStore store;
    return store;
}

void CookieStore::add(const Cookie& cookie) {
    {
        std::lock_guard guard(m_lock);
        insertLocked(cookie);
        m_dirty = true;
    }
    saveChanges();
}

void CookieStore::addAll(const QList<Cookie>& cookies) {
    if (cookies.isEmpty()) return;
    {
        std::lock_guard guard(m_lock);
        for (const Cookie& c : cookies)
            insertLocked(c);
        m_dirty = true;
    }
    saveChanges();
}

bool CookieStore::remove(const QByteArray& name, const QByteArray& domain, const QByteArray& path) {
    qsizetype n = 0;
    {
        std::lock_guard guard(m_lock);
        n = m_cookies.removeIf(
            [&](const Cookie& c) { return c.name == name && c.domain == domain && c.path == path; });
        if (n) m_dirty = true;
    }
    saveChanges();
    return n > 0;
}

void CookieStore::clear() {
    {
        std::lock_guard guard(m_lock);
        m_cookies.clear();
        m_dirty = true;
    }
    saveChanges();
}

QList<Cookie> CookieStore::list() const {
    std::lock_guard guard(m_lock);
    return m_cookies;
}

bool CookieStore::load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QList<Cookie> loaded;
    while (!f.atEnd()) {
        Cookie c;
        if (Cookie::fromNetscapeLine(f.readLine(), c)) loaded.append(c);
    }
    std::lock_guard guard(m_lock);
    m_cookies.clear();
    for (const Cookie& c : std::as_const(loaded))
        insertLocked(c);
    dropExpiredLocked();
    return true;
}

namespace {

bool WriteCookieFile(const QString& path, const QList<Cookie>& cookies) {
    QByteArray data = "# Netscape HTTP Cookie File\n";
    for (const Cookie& c : cookies)
        data += c.toNetscapeLine() + '\n';
    return WriteFileAtomically(path, data, 0600, false);
}

} // namespace

bool CookieStore::save(const QString& path) const {
    return WriteCookieFile(path, list());
}

void CookieStore::setFile(const QString& path) {
    std::lock_guard guard(m_lock);
    m_file = path;
}

void CookieStore::saveChanges() {
    // The file is written outside the store's lock, so requests never wait for the disk. Changes that come
    // while one thread writes are left to that thread: it looks again after its write, and once more after
    // giving up the writer's place, so no change is left unsaved.
    for (;;) {
        std::unique_lock writer(m_saveLock, std::try_to_lock);
        if (!writer.owns_lock()) return;
        for (;;) {
            QList<Cookie> snapshot;
            QString file;
            {
                std::lock_guard guard(m_lock);
                if (!m_dirty) break;
                m_dirty = false;
                snapshot = m_cookies;
                file = m_file;
            }
            if (!file.isEmpty()) WriteCookieFile(file, snapshot);
        }
        writer.unlock();
        std::lock_guard guard(m_lock);
        if (!m_dirty) return;
    }
}

void CookieStore::merge(const QList<Cookie>& before, const QList<Cookie>& after,
                        const QSet<QByteArray>& setNames) {
    std::unique_lock guard(m_lock);
    bool changed = false;
    for (const Cookie& a : after) {
        if (before.contains(a)) continue;
        insertLocked(a);
        changed = true;
    }
    // Gone from the handle after a response expired it. Only an unchanged copy is dropped, so a cookie
    // another request set meanwhile survives.
    for (const Cookie& b : before) {
        if (!setNames.contains(b.name)) continue;
        const bool kept =
            std::any_of(after.begin(), after.end(), [&](const Cookie& a) { return a.sameKey(b); });
        if (!kept) changed |= m_cookies.removeIf([&](const Cookie& c) { return c == b; }) > 0;
    }
    changed |= dropExpiredLocked();
    if (!changed) return;
    m_dirty = true;
    guard.unlock();
    saveChanges();
}

namespace {

QByteArray DomainKey(const Cookie& c) {
    return c.domain.startsWith('.') ? c.domain.mid(1).toLower() : c.domain.toLower();
}

} // namespace

void CookieStore::insertLocked(const Cookie& cookie) {
    for (Cookie& c : m_cookies) {
        if (c.sameKey(cookie)) {
            c = cookie;
            return;
        }
    }
    m_cookies.append(cookie);
    const QByteArray domain = DomainKey(cookie);
    // The list keeps arrival order, so the first match is the oldest.
    auto dropOldestOf = [&](const QByteArray& key) {
        for (qsizetype i = 0; i < m_cookies.size(); ++i) {
            if (DomainKey(m_cookies[i]) == key) {
                m_cookies.removeAt(i);
                return;
            }
        }
    };
    const auto perDomain = std::count_if(m_cookies.cbegin(), m_cookies.cend(),
                                         [&](const Cookie& c) { return DomainKey(c) == domain; });
    if (perDomain > kMaxPerDomain) dropOldestOf(domain);
    if (m_cookies.size() > kMaxTotal) {
        QHash<QByteArray, int> counts;
        QByteArray largest;
        for (const Cookie& c : std::as_const(m_cookies)) {
            const int n = ++counts[DomainKey(c)];
            if (largest.isNull() || n > counts.value(largest)) largest = DomainKey(c);
        }
        dropOldestOf(largest);
    }
}

bool CookieStore::dropExpiredLocked() {
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    return m_cookies.removeIf([&](const Cookie& c) { return c.expiry != 0 && c.expiry <= now; }) > 0;
}
