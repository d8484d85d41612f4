#include "net/CookieStore.h"

#include "core/AtomicFile.h"

#include <QFile>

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
    std::lock_guard guard(m_lock);
    for (Cookie& c : m_cookies) {
        if (c.sameKey(cookie)) {
            c = cookie;
            changedLocked();
            return;
        }
    }
    m_cookies.append(cookie);
    changedLocked();
}

bool CookieStore::remove(const QByteArray& name, const QByteArray& domain, const QByteArray& path) {
    std::lock_guard guard(m_lock);
    const qsizetype n = m_cookies.removeIf(
        [&](const Cookie& c) { return c.name == name && c.domain == domain && c.path == path; });
    if (n) changedLocked();
    return n > 0;
}

void CookieStore::clear() {
    std::lock_guard guard(m_lock);
    m_cookies.clear();
    changedLocked();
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
    m_cookies = loaded;
    return true;
}

bool CookieStore::save(const QString& path) const {
    std::lock_guard guard(m_lock);
    return saveLocked(path);
}

bool CookieStore::saveLocked(const QString& path) const {
    QByteArray data = "# Netscape HTTP Cookie File\n";
    for (const Cookie& c : m_cookies)
        data += c.toNetscapeLine() + '\n';
    return WriteFileAtomically(path, data, 0600, false);
}

void CookieStore::setFile(const QString& path) {
    std::lock_guard guard(m_lock);
    m_file = path;
}

void CookieStore::changedLocked() {
    if (!m_file.isEmpty()) saveLocked(m_file);
}

void CookieStore::merge(const QList<Cookie>& before, const QList<Cookie>& after) {
    std::lock_guard guard(m_lock);
    bool changed = false;
    for (const Cookie& a : after) {
        bool known = false;
        for (const Cookie& b : before) {
            if (b == a) {
                known = true;
                break;
            }
        }
        if (known) continue;
        bool replaced = false;
        for (Cookie& c : m_cookies) {
            if (c.sameKey(a)) {
                c = a;
                replaced = true;
                break;
            }
        }
        if (!replaced) m_cookies.append(a);
        changed = true;
    }
    // Gone from the handle: the response deleted or expired it. Only an unchanged copy is dropped,
    // so a cookie another request set meanwhile survives.
    for (const Cookie& b : before) {
        bool kept = false;
        for (const Cookie& a : after) {
            if (a.sameKey(b)) {
                kept = true;
                break;
            }
        }
        if (!kept) changed |= m_cookies.removeIf([&](const Cookie& c) { return c == b; }) > 0;
    }
    if (changed) changedLocked();
}
