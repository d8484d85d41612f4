// The member folder's record of albums downloaded whole: ids from album addresses, lines that are no id
// ignored, additions kept once, and the grid's remark.
#include "core/CompleteAlbums.h"

#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "core/MemberRecord.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(CompleteAlbums, IdsComeFromTheAlbumAddress) {
    const struct {
        const char* address;
        const char* id;
    } cases[] = {
        {"https://shop.x.yupoo.com/albums/123456?uid=1", "123456"},
        {"http://demo.x.localhost:8080/albums/3001?uid=1&page=2", "3001"},
        {"http://www.yupoo.com/photos/member/albums/98765/", "98765"},
        {"https://shop.x.yupoo.com/albums", ""},
        {"https://shop.x.yupoo.com/albums/12ab", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlbumIdOf(QString::fromLatin1(c.address)), QString::fromLatin1(c.id)) << c.address;
}

// The file of earlier versions: its ids read, other lines ignored; a new record of the folder takes them in
// as complete, and from then on the record is what counts.
TEST(CompleteAlbums, TheEarlierFileIsReadAndTakenInByANewRecord) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    EXPECT_TRUE(ReadCompleteAlbums(folder).isEmpty());
    QFile f(folder + COMPLETE_ALBUMS_FILE_NAME);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("111\nnot an id\n\n../../etc\n 222 \r\n333"); // no line end after the last
    f.close();
    EXPECT_EQ(ReadCompleteAlbums(folder), (QSet<QString>{"111", "222", "333"}));
    EXPECT_EQ(CompleteAlbumsOf(folder), (QSet<QString>{"111", "222", "333"}));
    {
        MemberRecord record(folder);
        ASSERT_TRUE(record.open(true));
        EXPECT_EQ(record.completeAlbums(), (QSet<QString>{"111", "222", "333"}));
        record.setState("444", AlbumState::Complete, 1);
        record.setState("111", AlbumState::Partial, 1); // its files were found damaged
    }
    EXPECT_EQ(CompleteAlbumsOf(folder), (QSet<QString>{"222", "333", "444"}));
    MemberRecord again(folder); // taken in once: the file does not bring "111" back
    ASSERT_TRUE(again.open(false));
    EXPECT_EQ(again.completeAlbums(), (QSet<QString>{"222", "333", "444"}));
}

TEST(CompleteAlbums, ALockedAlbumKeepsItsRemark) {
    AlbumRecord r;
    EXPECT_EQ(RowRemarkText(r), "");
    r.complete = true;
    EXPECT_EQ(RowRemarkText(r), U(u"已下载"));
    r.flags = ALBUM_ENCRYPTED;
    EXPECT_EQ(RowRemarkText(r), U(u"加密相册"));
}

// "只选新相册": the albums the member folder's record does not hold, an album without id among them.
TEST(CompleteAlbums, NewAlbumsAreTheOnesTheRecordDoesNotHold) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    AlbumList list;
    for (const char* id : {"111", "222", "", "333"}) {
        AlbumRecord r;
        r.name = QString("album %1").arg(id);
        r.albumId = QString::fromLatin1(id);
        AddAlbum(list, r);
    }
    EXPECT_EQ(NewAlbums(list, folder), (QList<int>{0, 1, 2, 3}));
    {
        MemberRecord record(folder);
        ASSERT_TRUE(record.open(true));
        record.setState("222", AlbumState::Complete, 1);
        record.setState("333", AlbumState::Complete, 1);
    }
    EXPECT_EQ(NewAlbums(list, folder), (QList<int>{0, 2}));
}
