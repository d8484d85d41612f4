// The member folder's record and albums that vanish from a store: a record of an earlier version gains the
// column it needs without losing anything, albums a whole listing no longer shows are marked, and an album
// listed again is no longer marked.
#include "core/MemberRecord.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// The albums table as records made before albums could vanish hold it.
void MakeEarlierRecord(const QString& folder) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder + MEMBER_RECORD_FILE_NAME).constData(), &db), SQLITE_OK);
    const char* sql =
        "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
        "INSERT INTO meta VALUES('imported', '1');"
        "CREATE TABLE albums(album_id TEXT PRIMARY KEY, title TEXT NOT NULL DEFAULT '', folder TEXT,"
        " listed_count INTEGER NOT NULL DEFAULT -1, state TEXT NOT NULL DEFAULT 'listed',"
        " first_listed INTEGER, last_listed INTEGER, completed_at INTEGER);"
        "INSERT INTO albums(album_id, title, state) VALUES('1', 'one', 'complete'), ('2', 'two', 'listed');";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(MemberRecord, AlbumsNoLongerListedAreMarkedUntilListedAgain) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    MakeEarlierRecord(folder);
    MemberRecord record(folder);
    ASSERT_TRUE(record.open(false));
    EXPECT_EQ(record.completeAlbums(), QSet<QString>{"1"});
    EXPECT_EQ(record.unlistedCount(), 0);

    record.noteListed("3", "three", 4, 100);
    record.markUnlisted({"3"}, 100);
    EXPECT_EQ(record.unlistedCount(), 2);
    record.markUnlisted({"2", "3"}, 200); // album 2 is back in the list
    record.noteListed("2", "two", 4, 200);
    EXPECT_EQ(record.unlistedCount(), 1);
    EXPECT_EQ(record.stateOf("1"), AlbumState::Complete); // marked, never changed otherwise
}

// A removed album stays removed while it is listed; once a whole listing no longer showed it, a listing that
// shows it again makes it new.
TEST(MemberRecord, ARemovedAlbumIsNewAgainOnlyAfterItVanishedAndCameBack) {
    QTemporaryDir dir;
    MemberRecord record(dir.path() + "/");
    ASSERT_TRUE(record.open(true));
    record.noteListed("7", "seven", 3, 100);
    ASSERT_TRUE(record.setState("7", AlbumState::Removed, 100));
    record.noteListed("7", "seven", 3, 200);
    EXPECT_EQ(record.stateOf("7"), AlbumState::Removed);
    EXPECT_EQ(record.removedAlbums(), QSet<QString>{"7"});
    record.markUnlisted({}, 300);
    record.noteListed("7", "seven", 3, 400);
    EXPECT_EQ(record.stateOf("7"), AlbumState::Listed);
    EXPECT_TRUE(record.removedAlbums().isEmpty());
}

} // namespace
