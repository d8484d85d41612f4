/*
 * Keeps one member folder's download record in an SQLite file: album rows with title, folder,
 * state and times, and file rows keyed by album and photo. open() comes first; it takes the
 * folder's lock, checks that the file is a record of this kind, sets up tables and columns, and
 * imports the older list once. After that, each read or write takes a kept statement from
 * prepared(), wraps it in a Statement for one use, binds values in order and steps it. Writes that
 * fail go through failed(), which stores the words error() returns. Without an open connection the
 * same paths run on null statements.
 */
#include "core/MemberRecord.h"

#include "base/DataDirLock.h"
#include "base/DebugLog.h"
#include "core/CompleteAlbums.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <utility>

namespace {

// In milliseconds, so a locked statement is retried for up to 30 seconds, blocking the calling
// thread, before it fails as busy.
constexpr int kBusyTimeoutMs = 30000; // another program writing the same record
// Run at every opening. IF NOT EXISTS leaves a table that is already there as it is, so a column
// added to this text reaches older records only through addMissingColumns(). A listed_count of -1
// means no count is known, and a null unlisted_since means the album has not been marked as gone.
// The NOCASE index serves the name search of nameTakenByOther().
const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS albums(
    album_id TEXT PRIMARY KEY,
    title TEXT NOT NULL DEFAULT '',
    folder TEXT,
    listed_count INTEGER NOT NULL DEFAULT -1,
    state TEXT NOT NULL DEFAULT 'listed',
    first_listed INTEGER,
    last_listed INTEGER,
    completed_at INTEGER,
    unlisted_since INTEGER,
    page_items INTEGER,
    seen_at_follow INTEGER);
CREATE INDEX IF NOT EXISTS albums_by_folder ON albums(folder);
CREATE TABLE IF NOT EXISTS files(
    album_id TEXT NOT NULL,
    photo_key TEXT NOT NULL,
    file_name TEXT NOT NULL,
    bytes INTEGER NOT NULL,
    type TEXT NOT NULL,
    PRIMARY KEY(album_id, photo_key));
CREATE INDEX IF NOT EXISTS files_by_name ON files(file_name COLLATE NOCASE);
)";

// These words are stored in albums.state, read back by stateOf() and written out again as literals
// in several queries below. Changing one here alone would make existing rows read as Listed and
// drop out of those queries.
const char* StateText(AlbumState state) {
    switch (state) {
    case AlbumState::Complete:
        return "complete";
    case AlbumState::Partial:
        return "partial";
    case AlbumState::Removed:
        return "removed";
    case AlbumState::Protected:
        return "protected";
    case AlbumState::Listed:
        break;
    }
    return "listed";
}

// One use of a prepared statement (kept by the record, so a statement run ten thousand times is prepared
// once): values bound by position, every text as UTF-8, so no value ever changes what the statement does.
class Statement {
public:
    // The pointer is borrowed: the record's statement table owns it. It may be null (record not
    // open, or the text did not prepare); binding then does nothing and next() and run() give
    // false, so most callers need no check. The column readers have no such guard and may be
    // called only after next() gave true.
    explicit Statement(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    // The reset ends the read, which would otherwise stay open on the kept statement, and makes it
    // ready for its next use; bindings survive a reset, so they are cleared apart. Two Statements
    // on the same literal must not be alive together, since they would share one handle and one
    // position.
    ~Statement() {
        if (!m_stmt) return;
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        // Parameters are numbered from 1, hence the increment before use. SQLITE_TRANSIENT makes
        // SQLite take its own copy, needed because utf8 is gone when bind returns. An empty text
        // is bound as '' and not as NULL, as constData() is never null.
        if (m_stmt) sqlite3_bind_text(m_stmt, ++m_at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int64_t value) {
        if (m_stmt) sqlite3_bind_int64(m_stmt, ++m_at, value);
        return *this;
    }
    bool isValid() const { return m_stmt != nullptr; }
    // True while there is a row to read.
    bool next() {
        // The misuse code for a null statement keeps done() false as well, so a statement that
        // never ran is not taken for an empty result.
        m_last = m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE;
        return m_last == SQLITE_ROW;
    }
    // After next() gave false: whether that was the end of the rows rather than a failure.
    bool done() const { return m_last == SQLITE_DONE; }
    // Runs a statement that returns no rows.
    bool run() {
        if (!m_stmt) return false;
        const int rc = sqlite3_step(m_stmt);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    QString text(int column) const {
        // The text is asked for before its length: the first call may convert the value to UTF-8,
        // and the byte count then belongs to that form. Columns count from 0, unlike bound
        // parameters. NULL becomes a null QString.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column)) : QString();
    }
    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    // NULL reads as 0 here, so a caller for whom the two differ asks isNull() first, as
    // pageItemsOf() does.
    int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_at = 0;
    int m_last = SQLITE_OK;
};

} // namespace

bool IsPlainRecordedName(const QString& name, bool mayBeEmpty) {
    if (name.isEmpty()) return mayBeEmpty;
    // Only the whole names "." and ".." are refused, so "a..b" passes, while a separator is
    // refused anywhere in the name. The backslash counts on every platform, as Windows takes it
    // for a separator.
    return name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

QString RecordSetAsideText(const QString& setAsidePath) {
    return QCoreApplication::translate("MemberRecord", "下载记录无法读取，已改名为 %1 并新建了下载记录")
        .arg(setAsidePath);
}

QString RecordUnreadableText(const QString& memberFolder) {
    return QCoreApplication::translate("MemberRecord", "下载记录无法读取：%1")
        .arg(memberFolder + QLatin1String(MEMBER_RECORD_FILE_NAME));
}

QString RecordOfAnotherMemberText(const QString& memberFolder, const QString& member) {
    // Both values go into one arg() call, which fills the places in a single pass; with chained
    // calls a folder name containing "%2" would itself be filled in.
    return QCoreApplication::translate("MemberRecord", "%1 的下载记录属于另一个会员（%2），没有改动")
        .arg(memberFolder, member);
}

bool MemberRecord::plain(const QString& name, bool mayBeEmpty) {
    if (IsPlainRecordedName(name, mayBeEmpty)) return true;
    // exchange() sets the flag and gives its former value, so only the first bad name in this
    // object's life is logged, however many rows are dropped.
    if (!std::exchange(m_saidBadName, true))
        qCDebug(lcJob) << "record of" << m_folder << "names a path, not a name; its row is left out";
    return false;
}

QString RecordNotWrittenText(const QString& memberFolder, const QString& why) {
    return QCoreApplication::translate("MemberRecord", "下载记录无法写入：%1（%2）")
        .arg(memberFolder + QLatin1String(MEMBER_RECORD_FILE_NAME), why);
}

MemberRecord::MemberRecord(const QString& memberFolder) : m_folder(memberFolder) {
    // Paths are built by plain appending, so the slash must be there. An empty folder stays empty,
    // because "/" would name the root; open() refuses it.
    if (!m_folder.isEmpty() && !m_folder.endsWith(u'/')) m_folder += u'/';
}

MemberRecord::~MemberRecord() {
    close();
}

// The table is keyed by the pointer, not by the characters, so sql must be a string literal or
// otherwise outlive the connection. A buffer built at run time could reuse an address and fetch
// the wrong statement. Only the first statement of a text is compiled here; texts with several go
// through exec().
sqlite3_stmt* MemberRecord::prepared(const char* sql) {
    if (!m_db) return nullptr;
    if (sqlite3_stmt* kept = m_statements.value(sql)) return kept;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        qCWarning(lcJob) << "record statement:" << sqlite3_errmsg(m_db);
        return nullptr;
    }
    m_statements.insert(sql, stmt);
    return stmt;
}

bool MemberRecord::exec(const char* sql) {
    char* error = nullptr;
    const bool ok = m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, &error) == SQLITE_OK;
    if (error) {
        qCWarning(lcJob) << "record:" << error;
        sqlite3_free(error);
    }
    return ok || failed(sql);
}

// Always gives false, so a write can end in "run() || failed(...)". It must follow the failing
// call directly, since the next SQLite call on the connection may replace the message.
bool MemberRecord::failed(const char* what) {
    m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("the record is not open");
    qCWarning(lcJob) << "record not written:" << what << m_error;
    return false;
}

bool MemberRecord::connect(const QString& path, bool create) {
    // Without the create flag a missing file is an error and not a new empty database. NOFOLLOW
    // refuses a symbolic link, so the record is never written through one to a file elsewhere.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        qCWarning(lcJob) << "record cannot be opened:" << (m_db ? sqlite3_errmsg(m_db) : "");
        // SQLite usually hands back a handle even when opening fails, and it has to be closed all
        // the same.
        close();
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    return true;
}

void MemberRecord::close() {
    // Statements go first: sqlite3_close() refuses a connection that still has unfinalized ones
    // and would leave it open. With no connection the whole method does nothing, so it can be
    // called twice.
    for (sqlite3_stmt* stmt : std::as_const(m_statements))
        sqlite3_finalize(stmt);
    m_statements.clear();
    sqlite3_close(m_db);
    m_db = nullptr;
}

bool MemberRecord::holdsNorvalesRecord() {
    // A file that is no database fails here; a database of something else has tables but not ours.
    QSet<QString> tables;
    {
        // Opening does not yet read the file, so this first query is where content that is no
        // database shows itself. The inner block ends the query before the next one starts.
        Statement s(prepared("SELECT name FROM sqlite_master WHERE type = 'table'"));
        if (!s.isValid()) return false;
        while (s.next())
            tables.insert(s.text(0));
        if (!s.done()) return false;
    }
    if (tables.isEmpty()) return true; // nothing yet: ours to make
    // Every version's record has these two; the others are added when missing.
    if (!tables.contains(QStringLiteral("meta")) || !tables.contains(QStringLiteral("albums"))) return false;
    Statement schema(prepared("SELECT value FROM meta WHERE key = 'schema'"));
    // A missing schema row is accepted, as importCompleteAlbums() writes it only after the tables
    // exist. Any value other than "1" makes open() treat the file as not readable.
    return !schema.next() || schema.text(0) == QLatin1String("1");
}

bool MemberRecord::setUp() {
    // The order matters: the journal mode cannot be switched inside a transaction, the columns
    // need the table, and the import writes into it. The log mode stays with the file, but
    // synchronous belongs to the connection and is set at each opening.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") || !exec(kSchema) ||
        !addMissingColumns())
        return false;
    importCompleteAlbums();
    return true;
}

bool MemberRecord::open(bool create) {
    if (m_db) return true;
    m_unreadable = false;
    m_setAside.clear();
    if (m_folder.isEmpty()) return false;
    const QString path = m_folder + QLatin1String(MEMBER_RECORD_FILE_NAME);
    const QFileInfo there(path);
    // exists() follows a link and is false when its target is gone; the second test still counts
    // such a link as something in the way.
    const bool exists = there.exists() || there.isSymLink();
    if (!create && !exists) return false;
    // Made, switched to its log and taken in by one program at a time: a second program that opens the record
    // meanwhile would find it busy in a way no busy time-out waits for.
    const DataDirLock lock(m_folder);
    if (exists) {
        if (connect(path, false)) {
            if (holdsNorvalesRecord()) {
                if (setUp()) return true;
                close(); // a record of ours that cannot be written now (a full disk): the job runs without
                return false;
            }
            close();
        }
        // Stays true even when a new record is then made and open() succeeds; a non-empty
        // setAsidePath() tells that case from a plain refusal.
        m_unreadable = true;
        if (!create) return false;
        // Never written into, never lost: it goes aside with its log, and a new record takes its place.
        const QString aside = path + QStringLiteral(".bad-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        // QFile::rename() does not overwrite, so if the name is already taken, open() fails and
        // the old file stays where it is.
        if (!QFile::rename(path, aside)) return false;
        // SQLite finds these files by the database's name plus the suffix. Left behind, they would
        // lie beside the new record as if they were its own; renamed alike, they stay with the old
        // one.
        for (const char* suffix : {"-wal", "-shm"})
            if (QFileInfo::exists(path + QLatin1String(suffix)))
                QFile::rename(path + QLatin1String(suffix), aside + QLatin1String(suffix));
        m_setAside = aside;
        qCWarning(lcJob) << "record set aside:" << aside;
    }
    if (!connect(path, true)) return false;
    if (!setUp()) {
        close();
        return false;
    }
    return true;
}

// SQLite's ADD COLUMN has no IF NOT EXISTS, hence the look at the table first. Existing rows get
// NULL in the new column, which the readers take as not marked or not known.
bool MemberRecord::addMissingColumns() {
    // A record made before albums could vanish from a listing, before a list's count could be out of date,
    // or before a store could be followed from now on, lacks the column.
    const auto has = [this](const char* sql) {
        Statement s(prepared(sql));
        return s.next();
    };
    if (!has("SELECT 1 FROM pragma_table_info('albums') WHERE name = 'unlisted_since'") &&
        !exec("ALTER TABLE albums ADD COLUMN unlisted_since INTEGER"))
        return false;
    if (!has("SELECT 1 FROM pragma_table_info('albums') WHERE name = 'page_items'") &&
        !exec("ALTER TABLE albums ADD COLUMN page_items INTEGER"))
        return false;
    if (!has("SELECT 1 FROM pragma_table_info('albums') WHERE name = 'seen_at_follow'") &&
        !exec("ALTER TABLE albums ADD COLUMN seen_at_follow INTEGER"))
        return false;
    return true;
}

void MemberRecord::importCompleteAlbums() {
    // Once per record (under the folder's lock): the albums an earlier version recorded as downloaded whole.
    Statement done(prepared("SELECT value FROM meta WHERE key = 'imported'"));
    if (done.next()) return;
    // The albums and the "imported" mark go into one transaction, so an import cut short leaves no
    // mark and is tried again at the next opening. Imported rows keep listed_count -1 and no title
    // until a listing shows them.
    begin();
    for (const QString& id : ReadCompleteAlbums(m_folder)) {
        Statement add(prepared("INSERT INTO albums(album_id, state) VALUES(?, 'complete') "
                               "ON CONFLICT(album_id) DO UPDATE SET state = 'complete'"));
        add.bind(id).run();
    }
    Statement mark(prepared("INSERT OR REPLACE INTO meta(key, value) VALUES('imported', '1')"));
    mark.run();
    Statement schema(prepared("INSERT OR REPLACE INTO meta(key, value) VALUES('schema', '1')"));
    schema.run();
    commit();
}

bool MemberRecord::begin() {
    // Takes the write lock at once, waiting within the busy time-out. A plain BEGIN would take it
    // at the first write, where a transaction that has already read can be refused without
    // waiting. Transactions do not nest, so a second begin() before commit() fails.
    return exec("BEGIN IMMEDIATE");
}

bool MemberRecord::commit() {
    if (exec("COMMIT")) return true;
    // A commit that failed (busy past the time-out, a full disk) leaves nothing half-made behind.
    const QString why = m_error;
    // Some failures make SQLite roll back by itself; autocommit is then on again and a ROLLBACK
    // would only be an error.
    if (m_db && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_error = why;
    return false;
}

bool MemberRecord::setMember(const QString& key) {
    // An empty key counts as success and leaves a member recorded earlier in place.
    if (key.isEmpty()) return true;
    Statement s(prepared("INSERT INTO meta(key, value) VALUES('member', ?) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"));
    return s.bind(key).run() || failed("member");
}

QString MemberRecord::member() {
    Statement s(prepared("SELECT value FROM meta WHERE key = 'member'"));
    return s.next() ? s.text(0) : QString();
}

QHash<QString, int32_t> MemberRecord::completeAlbumCounts() {
    QHash<QString, int32_t> counts;
    Statement s(prepared("SELECT album_id, listed_count FROM albums WHERE state = 'complete'"));
    while (s.next())
        counts.insert(s.text(0), int32_t(s.integer(1)));
    return counts;
}

// State and listing are kept apart: an album marked as no longer listed still appears here under
// its state.
QSet<QString> MemberRecord::albumsIn(AlbumState state) {
    QSet<QString> ids;
    Statement s(prepared("SELECT album_id FROM albums WHERE state = ?"));
    s.bind(QString::fromLatin1(StateText(state)));
    while (s.next())
        ids.insert(s.text(0));
    return ids;
}

QSet<QString> MemberRecord::removedAlbums() {
    return albumsIn(AlbumState::Removed);
}

QSet<QString> MemberRecord::completeAlbums() {
    return albumsIn(AlbumState::Complete);
}

bool MemberRecord::noteListed(const QString& albumId, const QString& title, int32_t listedCount,
                              int64_t now) {
    // The right-hand sides see the row as it was before the update, so the CASE can test
    // unlisted_since although the same statement clears it. A removed row with unlisted_since 500
    // becomes 'listed'; a removed row where it is NULL stays removed, and a complete one stays
    // complete. The coalesce fills first_listed for rows that bindFolder(), setState() or the
    // import made before any listing.
    Statement s(
        prepared("INSERT INTO albums(album_id, title, listed_count, first_listed, last_listed) "
                 "VALUES(?, ?, ?, ?, ?) ON CONFLICT(album_id) DO UPDATE SET title = excluded.title, "
                 "listed_count = excluded.listed_count, last_listed = excluded.last_listed, "
                 "first_listed = coalesce(first_listed, excluded.first_listed), unlisted_since = NULL, "
                 // listed again after it had vanished: a removed album is back, and new
                 "state = CASE WHEN albums.state = 'removed' AND albums.unlisted_since IS NOT NULL "
                 "THEN 'listed' ELSE albums.state END"));
    return s.bind(albumId).bind(title).bind(int64_t(listedCount)).bind(now).bind(now).run() ||
           failed("listed");
}

std::optional<QString> MemberRecord::folderOf(const QString& albumId) {
    Statement s(prepared("SELECT folder FROM albums WHERE album_id = ?"));
    s.bind(albumId);
    // No folder bound yet (NULL) must differ from the empty name, which is the member folder
    // itself and a valid answer.
    if (!s.next() || s.isNull(0)) return std::nullopt;
    const QString folder = s.text(0);
    if (!plain(folder, true)) return std::nullopt;
    return folder;
}

bool MemberRecord::folderOwnedByOther(const QString& folder, const QString& albumId) {
    // Folder names are compared exactly, case included, unlike the file names in
    // nameTakenByOther().
    Statement s(prepared("SELECT 1 FROM albums WHERE folder = ? AND album_id <> ? LIMIT 1"));
    return s.bind(folder).bind(albumId).next();
}

bool MemberRecord::bindFolder(const QString& albumId, const QString& folder) {
    Statement s(prepared("INSERT INTO albums(album_id, folder) VALUES(?, ?) "
                         "ON CONFLICT(album_id) DO UPDATE SET folder = excluded.folder"));
    return s.bind(albumId).bind(folder).run() || failed("folder");
}

bool MemberRecord::setState(const QString& albumId, AlbumState state, int64_t now) {
    Statement s(prepared("INSERT INTO albums(album_id, state, completed_at) VALUES(?, ?, ?) "
                         "ON CONFLICT(album_id) DO UPDATE SET state = excluded.state, "
                         "completed_at = excluded.completed_at"));
    // Two values are bound here and the third in either branch below. Leaving Complete thus
    // overwrites the completion time with 0, and setting Complete again moves it to now.
    s.bind(albumId).bind(QString::fromLatin1(StateText(state)));
    if (state == AlbumState::Complete)
        s.bind(now);
    else
        s.bind(int64_t(0));
    return s.run() || failed("state");
}

bool MemberRecord::notePageItems(const QString& albumId, int32_t items) {
    // A plain UPDATE, unlike the other album writes: the row must already exist, and for an
    // unknown album nothing changes though the result is true.
    Statement s(prepared("UPDATE albums SET page_items = ? WHERE album_id = ?"));
    return s.bind(int64_t(items)).bind(albumId).run() || failed("page items");
}

std::optional<int32_t> MemberRecord::pageItemsOf(const QString& albumId) {
    Statement s(prepared("SELECT page_items FROM albums WHERE album_id = ?"));
    s.bind(albumId);
    if (!s.next() || s.isNull(0)) return std::nullopt;
    return int32_t(s.integer(0));
}

std::optional<AlbumState> MemberRecord::stateOf(const QString& albumId) {
    Statement s(prepared("SELECT state FROM albums WHERE album_id = ?"));
    s.bind(albumId);
    if (!s.next()) return std::nullopt;
    const QString state = s.text(0);
    if (state == QLatin1String("complete")) return AlbumState::Complete;
    if (state == QLatin1String("partial")) return AlbumState::Partial;
    if (state == QLatin1String("removed")) return AlbumState::Removed;
    if (state == QLatin1String("protected")) return AlbumState::Protected;
    // Any other word in the column reads as Listed; only an album without a row gives no value.
    return AlbumState::Listed;
}

std::optional<RecordedFile> MemberRecord::fileOf(const QString& albumId, const QString& photoKey) {
    Statement s(prepared("SELECT file_name, bytes, type FROM files WHERE album_id = ? AND photo_key = ?"));
    s.bind(albumId).bind(photoKey);
    if (!s.next() || !plain(s.text(0), false)) return std::nullopt;
    return RecordedFile{photoKey, s.text(0), s.integer(1), s.text(2)};
}

QHash<QString, RecordedFile> MemberRecord::filesOf(const QString& albumId) {
    QHash<QString, RecordedFile> out;
    Statement s(prepared("SELECT photo_key, file_name, bytes, type FROM files WHERE album_id = ?"));
    s.bind(albumId);
    while (s.next())
        if (plain(s.text(1), false))
            out.insert(s.text(0), RecordedFile{s.text(0), s.text(1), s.integer(2), s.text(3)});
    return out;
}

QString MemberRecord::FoldedName(const QString& fileName) {
    QString out = fileName;
    // Only A to Z, to agree with SQLite's NOCASE; toLower() would also fold accented letters and
    // find clashes the query does not. "IMG_É.JPG" becomes "img_É.jpg".
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

QMultiHash<QString, std::pair<QString, QString>> MemberRecord::namesIn(const QString& folder) {
    QMultiHash<QString, std::pair<QString, QString>> out;
    Statement s(prepared("SELECT file_name, files.album_id, photo_key FROM files JOIN albums USING(album_id) "
                         "WHERE albums.folder = ?"));
    s.bind(folder);
    while (s.next())
        out.insert(FoldedName(s.text(0)), {s.text(1), s.text(2)});
    return out;
}

bool MemberRecord::nameTakenByOther(const QString& folder, const QString& fileName, const QString& albumId,
                                    const QString& photoKey) {
    // The last condition leaves out the picture's own row, so fetching it again under its old name
    // is no clash. If photo k1 of album 7 holds "A.jpg", asking for "a.JPG" gives false for k1 and
    // true for k2 in the same folder. Albums with no folder bound never match, as NULL equals
    // nothing.
    Statement s(
        prepared("SELECT 1 FROM files JOIN albums USING(album_id) WHERE file_name = ? COLLATE NOCASE "
                 "AND albums.folder = ? AND NOT (files.album_id = ? AND files.photo_key = ?) LIMIT 1"));
    return s.bind(fileName).bind(folder).bind(albumId).bind(photoKey).next();
}

bool MemberRecord::hasFiles(const QString& albumId) {
    Statement s(prepared("SELECT 1 FROM files WHERE album_id = ? LIMIT 1"));
    return s.bind(albumId).next();
}

bool MemberRecord::recordFile(const QString& albumId, const RecordedFile& file) {
    Statement s(
        prepared("INSERT INTO files(album_id, photo_key, file_name, bytes, type) VALUES(?, ?, ?, ?, ?) "
                 "ON CONFLICT(album_id, photo_key) DO UPDATE SET file_name = excluded.file_name, "
                 "bytes = excluded.bytes, type = excluded.type"));
    return s.bind(albumId).bind(file.photoKey).bind(file.fileName).bind(file.bytes).bind(file.type).run() ||
           failed("file");
}

QList<RecordedFileOfAlbum> MemberRecord::allFiles() {
    QList<RecordedFileOfAlbum> out;
    // An album with no folder bound is given as "", the same as one kept in the member folder
    // itself. Files whose album has no row are left out by the join.
    Statement s(
        prepared("SELECT files.album_id, albums.title, coalesce(albums.folder, ''), photo_key, file_name, "
                 "bytes, type FROM files JOIN albums USING(album_id) ORDER BY files.album_id, file_name"));
    while (s.next())
        if (plain(s.text(2), true) && plain(s.text(4), false))
            out.append({s.text(0), s.text(1), s.text(2),
                        RecordedFile{s.text(3), s.text(4), s.integer(5), s.text(6)}});
    return out;
}

bool MemberRecord::markUnlisted(const QSet<QString>& listed, int64_t now) {
    QList<QString> gone;
    {
        // The ids are gathered and the query ended before any row is changed, as the updates alter
        // the very column it selects on. An empty listed set would mark every album not yet
        // marked, so the set must come from a complete listing.
        Statement s(prepared("SELECT album_id FROM albums WHERE unlisted_since IS NULL"));
        while (s.next())
            if (!listed.contains(s.text(0))) gone.append(s.text(0));
    }
    bool written = true;
    for (const QString& id : std::as_const(gone)) {
        Statement mark(prepared("UPDATE albums SET unlisted_since = ? WHERE album_id = ?"));
        // One failure does not stop the rest; the result is false if any failed, and error() holds
        // the last one.
        if (!mark.bind(now).bind(id).run()) written = failed("unlisted");
    }
    return written;
}

int MemberRecord::unlistedCount() {
    Statement s(prepared("SELECT count(*) FROM albums WHERE unlisted_since IS NOT NULL"));
    return s.next() ? int(s.integer(0)) : 0;
}

QStringList MemberRecord::unlistedTitles() {
    QStringList titles;
    // Albums that vanished in the same listing share one time, so the id settles their order.
    Statement s(prepared("SELECT title FROM albums WHERE unlisted_since IS NOT NULL "
                         "ORDER BY unlisted_since, album_id"));
    while (s.next())
        titles.append(s.text(0));
    return titles;
}

bool MemberRecord::markSeen(const QSet<QString>& albumIds, int64_t now) {
    bool written = true;
    for (const QString& id : albumIds) {
        // An album the record does not know gets a row with an empty title and the state 'listed';
        // for a known one only the mark changes, and coalesce keeps the earlier time.
        Statement s(prepared("INSERT INTO albums(album_id, seen_at_follow) VALUES(?, ?) "
                             "ON CONFLICT(album_id) DO UPDATE SET "
                             "seen_at_follow = coalesce(albums.seen_at_follow, excluded.seen_at_follow)"));
        if (!s.bind(id).bind(now).run()) written = failed("seen");
    }
    return written;
}

QSet<QString> MemberRecord::seenAlbums() {
    QSet<QString> ids;
    Statement s(prepared("SELECT album_id FROM albums WHERE seen_at_follow IS NOT NULL"));
    while (s.next())
        ids.insert(s.text(0));
    return ids;
}

QSet<QString> MemberRecord::protectedAlbums() {
    return albumsIn(AlbumState::Protected);
}
