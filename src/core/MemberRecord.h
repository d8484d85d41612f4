// The member folder's own record (SQLite, ".norvale.db" in the member folder): the albums it holds, the
// folder each album owns, which picture each file is, and which albums are complete. "Already downloaded" and
// "complete" are read from it, never guessed from file names. Written with a write-ahead log and a busy
// time-out, so the window and a command-line run on one folder lose nothing. Used by one thread at a time
// (a job hands it on to the next step). Every write says whether it was written; error() says why not.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

constexpr const char* MEMBER_RECORD_FILE_NAME = ".norvale.db";

// Protected: a download found it locked and no password was given; a sync leaves it to the user.
enum class AlbumState { Listed, Partial, Complete, Removed, Protected };

struct RecordedFile {
    QString photoKey; // the site's key of the photo in its album (its address when the page gives none)
    QString fileName; // as written, after the format fix; relative to the album's folder
    int64_t bytes = 0;
    QString type; // "jpeg", "png", "gif", "webp", "bmp", "mp4", "mov"
};

// One file of the record with its album, for the check of every file.
struct RecordedFileOfAlbum {
    QString albumId;
    QString title;
    QString folder; // the album's folder under the member folder ("" : the member folder itself)
    RecordedFile file;
};

// Why a write of the member folder's record failed, as a job says it.
QString RecordNotWrittenText(const QString& memberFolder, const QString& why);
// A record that could not be read, or was no record of Norvale's, as a job says it: set aside under this
// name (a new one was made), or, when it was only read, left as it is.
QString RecordSetAsideText(const QString& setAsidePath);
QString RecordUnreadableText(const QString& memberFolder);
// A record of another member than the job's, which the job leaves alone.
QString RecordOfAnotherMemberText(const QString& memberFolder, const QString& member);

// Whether a folder or file name read from a record is one plain name under its folder: no "/" nor "\", not
// "." nor "..", no NUL. A folder may be empty (the member folder itself); a file name may not.
bool IsPlainRecordedName(const QString& name, bool mayBeEmpty);

class MemberRecord {
public:
    explicit MemberRecord(const QString& memberFolder);
    ~MemberRecord();
    MemberRecord(const MemberRecord&) = delete;
    MemberRecord& operator=(const MemberRecord&) = delete;

    // Opens the record; with create, makes it in the member folder (which must exist) when there is none.
    // A new record takes in ".complete-albums" (the record of earlier versions). A file there that cannot be
    // read as a record, or is no record of Norvale's, is never written into: with create it is set aside
    // (renamed ".norvale.db.bad-DATE", setAsidePath() says where) and a new record made; without, open fails
    // and unreadable() says so. False when it could not be opened: reads then find nothing and writes are
    // dropped.
    bool open(bool create);
    bool isOpen() const { return m_db != nullptr; }
    const QString& memberFolder() const { return m_folder; }
    bool unreadable() const { return m_unreadable; }
    const QString& setAsidePath() const { return m_setAside; }

    // Which member the folder holds (MemberKeyOf of its address).
    bool setMember(const QString& key);
    QString member();

    QSet<QString> completeAlbums();
    // The albums the site said no longer exist (never new, never asked for again, until a listing shows them
    // again after they had vanished from it).
    QSet<QString> removedAlbums();
    // The complete albums with the picture count the listing showed when they were listed last (-1: none).
    QHash<QString, int32_t> completeAlbumCounts();
    // An album as a listing showed it: its title and count, first and last listed (and listed again, when it
    // had vanished).
    bool noteListed(const QString& albumId, const QString& title, int32_t listedCount, int64_t now);
    // After a whole listing of the member: the albums of the record it did not show are marked as no longer
    // listed since now (those marked before keep their time). Nothing on disk is touched.
    bool markUnlisted(const QSet<QString>& listed, int64_t now);
    int unlistedCount();
    // The titles of the albums marked as no longer listed, oldest first.
    QStringList unlistedTitles();
    // The albums a store listed when it was followed "from now on": never new to a sync, though a download
    // by hand still takes them (and then they are complete). Those marked before keep their time.
    bool markSeen(const QSet<QString>& albumIds, int64_t now);
    QSet<QString> seenAlbums();
    QSet<QString> protectedAlbums();
    std::optional<QString> folderOf(const QString& albumId);
    // Whether another album owns the folder.
    bool folderOwnedByOther(const QString& folder, const QString& albumId);
    bool bindFolder(const QString& albumId, const QString& folder);
    bool setState(const QString& albumId, AlbumState state, int64_t now);
    std::optional<AlbumState> stateOf(const QString& albumId);
    // An album complete with fewer items than the list counted (the list's count was out of date): the items
    // its pages held, beside the listed count.
    bool notePageItems(const QString& albumId, int32_t items);
    std::optional<int32_t> pageItemsOf(const QString& albumId);

    std::optional<RecordedFile> fileOf(const QString& albumId, const QString& photoKey);
    // Every file of the album as fileOf gives it, by photo key: one query for an album's pictures.
    QHash<QString, RecordedFile> filesOf(const QString& albumId);
    // Whether the record has a file of this name (any case) in the folder that is not this picture's.
    bool nameTakenByOther(const QString& folder, const QString& fileName, const QString& albumId,
                          const QString& photoKey);
    // The file names the record has in the folder, in the case nameTakenByOther ignores (FoldedName), each
    // with the album and photo key of its picture: one query for an album's pictures.
    QMultiHash<QString, std::pair<QString, QString>> namesIn(const QString& folder);
    // A file name as the record compares names: ASCII letters in lower case, every other character as it is.
    static QString FoldedName(const QString& fileName);
    bool hasFiles(const QString& albumId);
    bool recordFile(const QString& albumId, const RecordedFile& file);
    QList<RecordedFileOfAlbum> allFiles();
    // Why the last write that failed was not written (SQLite's words).
    QString error() const { return m_error; }

    // Changes made between begin and commit are written at once (and are all or nothing).
    bool begin();
    bool commit();

private:
    bool exec(const char* sql);
    sqlite3_stmt* prepared(const char* sql);
    void importCompleteAlbums();
    bool addMissingColumns();

    bool failed(const char* what);
    QSet<QString> albumsIn(AlbumState state);
    // The connection to the file (made when create), and whether what it holds is Norvale's record (or
    // nothing yet).
    bool connect(const QString& path, bool create);
    bool holdsNorvalesRecord();
    bool setUp();
    void close();
    // A name read from the record that is no plain name: the row is taken as absent, and said once.
    bool plain(const QString& name, bool mayBeEmpty);

    QString m_folder; // ends in "/"
    QString m_error;
    QString m_setAside;
    bool m_unreadable = false;
    bool m_saidBadName = false;
    sqlite3* m_db = nullptr;
    QHash<const char*, sqlite3_stmt*> m_statements; // by their text's address: each is one literal
};
