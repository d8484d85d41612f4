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

#include <cstdint>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

constexpr const char* MEMBER_RECORD_FILE_NAME = ".norvale.db";

enum class AlbumState { Listed, Partial, Complete };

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

class MemberRecord {
public:
    explicit MemberRecord(const QString& memberFolder);
    ~MemberRecord();
    MemberRecord(const MemberRecord&) = delete;
    MemberRecord& operator=(const MemberRecord&) = delete;

    // Opens the record; with create, makes it in the member folder (which must exist) when there is none.
    // A new record takes in ".complete-albums" (the record of earlier versions). False when it could not be
    // opened: reads then find nothing and writes are dropped.
    bool open(bool create);
    bool isOpen() const { return m_db != nullptr; }
    const QString& memberFolder() const { return m_folder; }

    // Which member the folder holds (MemberKeyOf of its address).
    bool setMember(const QString& key);
    QString member();

    QSet<QString> completeAlbums();
    // An album as a listing showed it: its title and count, first and last listed (and listed again, when it
    // had vanished).
    bool noteListed(const QString& albumId, const QString& title, int32_t listedCount, int64_t now);
    // After a whole listing of the member: the albums of the record it did not show are marked as no longer
    // listed since now (those marked before keep their time). Nothing on disk is touched.
    bool markUnlisted(const QSet<QString>& listed, int64_t now);
    int unlistedCount();
    std::optional<QString> folderOf(const QString& albumId);
    // Whether another album owns the folder.
    bool folderOwnedByOther(const QString& folder, const QString& albumId);
    bool bindFolder(const QString& albumId, const QString& folder);
    bool setState(const QString& albumId, AlbumState state, int64_t now);
    std::optional<AlbumState> stateOf(const QString& albumId);

    std::optional<RecordedFile> fileOf(const QString& albumId, const QString& photoKey);
    // Whether the record has a file of this name (any case) in the folder that is not this picture's.
    bool nameTakenByOther(const QString& folder, const QString& fileName, const QString& albumId,
                          const QString& photoKey);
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

    QString m_folder; // ends in "/"
    QString m_error;
    sqlite3* m_db = nullptr;
    QHash<const char*, sqlite3_stmt*> m_statements; // by their text's address: each is one literal
};
