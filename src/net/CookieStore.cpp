/*
 * Keeps cookies in memory in arrival order and mirrors them to a Netscape-format file that other
 * programs may also write. Changes go through insertLocked and removeLocked, which also note them
 * by key in m_changes. A public change sets m_dirty under m_lock, releases the lock, then calls
 * saveChanges. That reads the file again, lays the noted changes over it, takes the result as the
 * new memory state and writes it back. Methods ending in Locked expect the caller to hold m_lock,
 * which is not recursive.
 */
#include "net/CookieStore.h"

#include "base/AtomicFile.h"
#include "base/Config.h"
#include "base/DataDirLock.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <ctime>

// The second field repeats what the leading dot says, so ".example.com" gives TRUE and
// "example.com" gives FALSE. An empty path is written as "/".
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
    // Line ends are cut one by one instead of trimming: a cookie with an empty value ends in a
    // tab, and losing that tab would leave six fields and get the line refused.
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
    // Text that is no number gives 0, which makes it a session cookie.
    c.expiry = f[4].toLongLong();
    c.name = f[5];
    // A value that itself holds tabs was split too, so everything from the seventh field on is
    // joined again.
    c.value = f.mid(6).join('\t');
    out = c;
    return true;
}

namespace {

// The domain a cookie counts for: without the leading dot, lower case.
QByteArray DomainKey(const QByteArray& domain) {
    return domain.startsWith('.') ? domain.mid(1).toLower() : domain.toLower();
}

QByteArray DomainKey(const Cookie& c) {
    return DomainKey(c.domain);
}

// The domain a configured host belongs to: its last two labels (an address stays whole).
QByteArray SiteDomainOf(QString host) {
    // A port is cut off, but a colon inside a bracketed IPv6 address is left alone.
    const qsizetype colon = host.lastIndexOf(u':');
    if (colon > 0 && !host.contains(u']')) host.truncate(colon);
    host = host.toLower();
    const QStringList labels = host.split(u'.', Qt::SkipEmptyParts);
    const bool address =
        host.startsWith(u'[') || std::all_of(labels.begin(), labels.end(), [](const QString& l) {
            bool digits = false;
            l.toUInt(&digits);
            return digits;
        });
    if (address) return host.toUtf8();
    // "img.shop.example.com" becomes "example.com"; a single label such as "localhost" stays as it
    // is.
    return labels.mid(std::max<qsizetype>(0, labels.size() - 2)).join(u'.').toUtf8();
}

// The added dot makes the match end at a label: "a.example.com" is within "example.com",
// "badexample.com" is not.
bool WithinDomain(const QByteArray& key, const QByteArray& domain) {
    return !domain.isEmpty() && (key == domain || key.endsWith('.' + domain));
}

const QByteArray kKeepMark = "# norvale-keep ";

QByteArray CookieFileBytes(const QList<Cookie>& cookies, const QSet<QByteArray>& kept) {
    QByteArray data = "# Netscape HTTP Cookie File\n";
    // Comment lines to every other reader of the format: the domains whose cookies the user brought.
    QList<QByteArray> domains(kept.begin(), kept.end());
    // A set has no fixed order; sorting gives the same bytes for the same domains.
    std::sort(domains.begin(), domains.end());
    for (const QByteArray& d : std::as_const(domains))
        data += kKeepMark + d + '\n';
    for (const Cookie& c : cookies)
        data += c.toNetscapeLine() + '\n';
    return data;
}

// Appends to both lists and skips lines it can't parse; false means the file could not be opened.
// The keep mark must be tested first, since fromNetscapeLine takes such a line for a plain
// comment.
bool ReadCookieFile(const QString& path, QList<Cookie>& cookies, QSet<QByteArray>& kept) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        Cookie c;
        if (line.startsWith(kKeepMark))
            kept.insert(DomainKey(line.mid(kKeepMark.size()).trimmed()));
        else if (Cookie::fromNetscapeLine(line, c))
            cookies.append(c);
    }
    return true;
}

} // namespace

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
    // Called after the guard's block has ended, because saveChanges locks m_lock itself.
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

void CookieStore::addKept(const QList<Cookie>& cookies) {
    {
        std::lock_guard guard(m_lock);
        // The browser hands back every cookie the store gave it: those are not the user's new ones.
        QList<Cookie> fresh;
        // Compares whole cookies, so one with a known key but a new value or expiry counts as
        // fresh.
        for (const Cookie& c : cookies)
            if (!m_cookies.contains(c)) fresh.append(c);
        // All the domains are marked before the first insert: an insert over the total bound could
        // otherwise evict cookies of a domain just brought.
        for (const Cookie& c : std::as_const(fresh))
            m_kept.insert(DomainKey(c));
        for (const Cookie& c : std::as_const(fresh))
            insertLocked(c);
        if (!fresh.isEmpty()) m_dirty = true;
    }
    saveChanges();
}

bool CookieStore::remove(const QByteArray& name, const QByteArray& domain, const QByteArray& path) {
    bool removed = false;
    {
        std::lock_guard guard(m_lock);
        // Runs backwards so that removing an entry doesn't shift those still to be looked at.
        for (qsizetype i = m_cookies.size() - 1; i >= 0; --i) {
            const Cookie& c = m_cookies[i];
            if (c.name == name && c.domain == domain && c.path == path) {
                removeLocked(i);
                removed = true;
            }
        }
        if (removed) m_dirty = true;
    }
    saveChanges();
    return removed;
}

void CookieStore::clear() {
    {
        std::lock_guard guard(m_lock);
        m_cookies.clear();
        m_kept.clear();
        // Changes from before the clear are void; m_cleared makes the next merge start from an
        // empty list, and later changes are noted anew.
        m_changes.clear();
        m_cleared = true; // the file's cookies go too, not only the ones known here
        m_dirty = true;
    }
    saveChanges();
}

QList<Cookie> CookieStore::list() const {
    std::lock_guard guard(m_lock);
    return m_cookies;
}

QList<Cookie> CookieStore::listFor(const QString& host) const {
    const QByteArray name = host.toLower().toUtf8();
    const QByteArray site = SiteDomainOf(host);
    QList<Cookie> out;
    std::lock_guard guard(m_lock);
    for (const Cookie& c : m_cookies) {
        const QByteArray key = DomainKey(c);
        const bool matches = c.domain.startsWith('.') ? WithinDomain(name, key) : key == name;
        if (matches || WithinDomain(key, site)) out.append(c);
    }
    return out;
}

bool CookieStore::isForeign(const QByteArray& domain) const {
    std::lock_guard guard(m_lock);
    return isForeignLocked(DomainKey(domain));
}

// Expects a key as DomainKey makes it. Configured hosts count with their whole site, while a kept
// domain covers just itself and its sub-hosts.
bool CookieStore::isForeignLocked(const QByteArray& key) const {
    for (const QString& host : QStringList{Config::SiteMainHost()} + Config::AllStoreHosts())
        if (WithinDomain(key, SiteDomainOf(host))) return false;
    for (const QByteArray& kept : m_kept)
        if (WithinDomain(key, kept)) return false;
    return true;
}

// The file is read before m_lock is taken, so a failed read leaves the store as it was and other
// threads don't wait for the disk.
bool CookieStore::load(const QString& path) {
    QList<Cookie> loaded;
    QSet<QByteArray> kept;
    {
        const DataDirLock lock(QFileInfo(path).absolutePath());
        if (!ReadCookieFile(path, loaded, kept)) return false;
    }
    std::lock_guard guard(m_lock);
    m_cookies.clear();
    // Set before the inserts, whose eviction asks isForeignLocked and so depends on m_kept.
    m_kept = kept;
    for (const Cookie& c : std::as_const(loaded))
        insertLocked(c);
    dropExpiredLocked();
    m_changes.clear(); // what was just read is nobody's change
    m_cleared = false;
    return true;
}

// Writes a snapshot of memory as it is: nothing is merged in, and m_dirty and m_changes stay
// untouched.
bool CookieStore::save(const QString& path) const {
    QSet<QByteArray> kept;
    QList<Cookie> cookies;
    {
        std::lock_guard guard(m_lock);
        cookies = m_cookies;
        kept = m_kept;
    }
    return WriteFileAtomically(path, CookieFileBytes(cookies, kept), 0600, false);
}

// Just names the file for later saves; it neither reads nor writes it.
void CookieStore::setFile(const QString& path) {
    std::lock_guard guard(m_lock);
    m_file = path;
}

// With a, b and c on disk, and b removed, c changed and d added here, the result is a, the new c,
// d. A cookie held here that is neither on disk nor in m_changes disappears, as another program's
// removal.
void CookieStore::mergeFileLocked(const QList<Cookie>& onDisk, const QSet<QByteArray>& keptOnDisk) {
    // The file as another program left it, with this program's own changes on top.
    QList<Cookie> merged = m_cleared ? QList<Cookie>() : onDisk;
    QSet<QByteArray> kept = m_cleared ? QSet<QByteArray>() : keptOnDisk;
    kept.unite(m_kept);
    QHash<Key, qsizetype> at;
    for (qsizetype i = 0; i < merged.size(); ++i)
        at.insert(KeyOf(merged[i]), i);
    // Removals are flagged first and skipped later, because the positions in the key index must
    // stay valid during the loop.
    QList<bool> gone(merged.size(), false);
    QList<Cookie> added;
    for (auto it = m_changes.cbegin(); it != m_changes.cend(); ++it) {
        const auto found = at.constFind(it.key());
        if (found != at.cend()) {
            if (it.value())
                merged[*found] = *it.value();
            else
                gone[*found] = true;
        } else if (it.value()) {
            added.append(*it.value());
        }
    }
    QList<Cookie> result;
    for (qsizetype i = 0; i < merged.size(); ++i)
        if (!gone[i]) result.append(merged[i]);
    // New ones after the others, in the order this program holds them.
    QSet<Key> newKeys;
    for (const Cookie& c : std::as_const(added))
        newKeys.insert(KeyOf(c));
    // m_changes is a hash without order, so the new cookies are taken from m_cookies, whose
    // arrival order decides what gets evicted first.
    for (const Cookie& c : std::as_const(m_cookies))
        if (newKeys.contains(KeyOf(c))) result.append(c);
    m_cookies.clear();
    m_kept = kept;
    // Rebuilt through insertLocked so that the bounds also hold for the file's and this program's
    // cookies together.
    for (const Cookie& c : std::as_const(result))
        insertLocked(c);
    dropExpiredLocked();
    // The inserts and removals above noted themselves as changes, yet the result already contains
    // them.
    m_changes.clear();
    m_cleared = false;
}

void CookieStore::saveChanges() {
    // The file is written outside the store's lock, so requests never wait for the disk. Changes that come
    // while one thread writes are left to that thread: it looks again after its write, and once more after
    // giving up the writer's place, so no change is left unsaved.
    for (;;) {
        std::unique_lock writer(m_saveLock, std::try_to_lock);
        if (!writer.owns_lock()) return;
        for (;;) {
            QString file;
            {
                std::lock_guard guard(m_lock);
                if (!m_dirty) break;
                file = m_file;
                if (file.isEmpty()) { // nothing to merge with
                    m_dirty = false;
                    m_changes.clear();
                    m_cleared = false;
                    break;
                }
            }
            // Held from the read to the end of the write, so another program that takes this lock
            // can't change the file in between and lose its change.
            const DataDirLock lock(QFileInfo(file).absolutePath());
            QList<Cookie> onDisk;
            QSet<QByteArray> keptOnDisk;
            ReadCookieFile(file, onDisk, keptOnDisk);
            QByteArray bytes;
            {
                std::lock_guard guard(m_lock);
                // Reset under the same lock as the merge: a change made during the write below
                // sets it again and brings another round.
                m_dirty = false;
                mergeFileLocked(onDisk, keptOnDisk);
                bytes = CookieFileBytes(m_cookies, m_kept);
            }
            WriteFileAtomically(file, bytes, 0600, false);
        }
        // The place is given up before the last look at m_dirty. In the other order, a change
        // arriving between the two would find the place taken and leave its save to a thread about
        // to return.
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
        // What the request merely carried along is skipped, so its older copy can't overwrite a
        // value another request stored meanwhile.
        if (before.contains(a)) continue;
        insertLocked(a);
        changed = true;
    }
    // Gone from the handle after a response expired it. Only an unchanged copy is dropped, so a cookie
    // another request set meanwhile survives.
    for (const Cookie& b : before) {
        if (!setNames.contains(b.name)) continue;
        // Compared by key, not by value: a cookie the response replaced is still there under its
        // key and was inserted above.
        const bool kept =
            std::any_of(after.begin(), after.end(), [&](const Cookie& a) { return a.sameKey(b); });
        if (kept) continue;
        for (qsizetype i = m_cookies.size() - 1; i >= 0; --i)
            if (m_cookies[i] == b) {
                removeLocked(i);
                changed = true;
            }
    }
    changed |= dropExpiredLocked();
    if (!changed) return;
    m_dirty = true;
    guard.unlock();
    saveChanges();
}

void CookieStore::removeLocked(qsizetype index) {
    // The empty entry makes the next merge drop the cookie from the file too; without it, the
    // file's copy would come back. It is noted first, while the index still points at the cookie.
    m_changes.insert(KeyOf(m_cookies[index]), std::nullopt);
    m_cookies.removeAt(index);
}

void CookieStore::insertLocked(const Cookie& cookie) {
    m_changes.insert(KeyOf(cookie), cookie);
    // A known key is replaced in its place, so the cookie keeps its age for eviction, and no bound
    // needs checking because the count is unchanged.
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
                removeLocked(i);
                return;
            }
        }
    };
    const auto perDomain = std::count_if(m_cookies.cbegin(), m_cookies.cend(),
                                         [&](const Cookie& c) { return DomainKey(c) == domain; });
    // One insert adds one cookie, so dropping one is enough: the 61st of a domain brings it back
    // to 60.
    if (perDomain > kMaxPerDomain) dropOldestOf(domain);
    if (m_cookies.size() > kMaxTotal) {
        // Only a foreign domain gives room; cookies the user brought may go past the bound.
        QHash<QByteArray, int> counts;
        QHash<QByteArray, bool> foreign;
        QByteArray largest;
        for (const Cookie& c : std::as_const(m_cookies)) {
            const QByteArray key = DomainKey(c);
            auto f = foreign.find(key);
            // The answer is remembered per domain, as isForeignLocked goes through the configured
            // hosts and the kept domains each time.
            if (f == foreign.end()) f = foreign.insert(key, isForeignLocked(key));
            if (!*f) continue;
            const int n = ++counts[key];
            // Running counts find the largest in one pass. For domains a, b, b, a, the second b
            // makes b the largest, and the second a only ties, so b gives up its oldest cookie.
            if (largest.isNull() || n > counts.value(largest)) largest = key;
        }
        if (!largest.isNull()) dropOldestOf(largest);
    }
}

bool CookieStore::dropExpiredLocked() {
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    bool dropped = false;
    for (qsizetype i = m_cookies.size() - 1; i >= 0; --i) {
        const Cookie& c = m_cookies[i];
        // An expiry of 0 is a session cookie and stays; one equal to the current second has
        // already expired.
        if (c.expiry != 0 && c.expiry <= now) {
            removeLocked(i);
            dropped = true;
        }
    }
    return dropped;
}
