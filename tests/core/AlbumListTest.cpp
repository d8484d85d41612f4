#include "core/AlbumList.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

AlbumRecord Album(const QString& name) {
    AlbumRecord r;
    r.name = name;
    r.address = "http://x/" + name;
    r.pictureCount = 3;
    r.imageIndex = 9;
    return r;
}

QStringList Names(const AlbumList& list) {
    QStringList out;
    for (int i = 0; i < AlbumCount(list); ++i)
        out.append(AlbumAt(list, i).name);
    return out;
}

TEST(AddAlbum, CleanedUniqueNamesFromTheCleanedName) {
    struct Case {
        QStringList in;
        QStringList out;
    } cases[] = {
        {{"N", "N", "N"}, {"N", "N (1)", "N (2)"}},
        {{"N (1)", "N", "N"}, {"N (1)", "N", "N (2)"}},
        {{"Summer", "summer"}, {"Summer", "summer"}},      // case counts
        {{"a:b", "ab", " a b "}, {"ab", "ab (1)", "a b"}}, // clashes after cleaning
    };
    for (const Case& c : cases) {
        AlbumList list;
        for (const QString& n : c.in)
            AddAlbum(list, Album(n));
        EXPECT_EQ(Names(list), c.out) << c.in.join(',').toStdString();
    }
}

TEST(AddAlbum, CopiesFieldsAndNumbersTheRecords) {
    AlbumList list;
    AlbumRecord r = Album("x");
    r.flags = ALBUM_ENCRYPTED;
    r.coverAddress = "http://x/c.jpg";
    EXPECT_EQ(AddAlbum(list, r), 1);
    EXPECT_EQ(AddAlbum(list, Album("y")), 2);
    const AlbumRecord a = AlbumAt(list, 0);
    EXPECT_EQ(a.listIndex, 0);
    EXPECT_EQ(a.imageIndex, -1);
    EXPECT_EQ(a.flags, ALBUM_ENCRYPTED);
    EXPECT_EQ(a.coverAddress, "http://x/c.jpg");
    EXPECT_EQ(AlbumAt(list, 1).listIndex, 1);
    EXPECT_TRUE(AlbumNameExists(list, "y"));
    EXPECT_FALSE(AlbumNameExists(list, "Y"));
    EXPECT_EQ(AlbumAt(list, 5).listIndex, -1);
    ClearAlbums(list);
    EXPECT_EQ(AlbumCount(list), 0);
}

TEST(AddAlbum, NamelessAlbumsGetTheTimeStamp) {
    AlbumList list;
    AddAlbum(list, Album(""));
    AddAlbum(list, Album("???"));
    const QStringList names = Names(list);
    EXPECT_TRUE(QRegularExpression("^\\d{14}$").match(names[0]).hasMatch());
    // Within the same second the second one is numbered; a second later it is another stamp.
    EXPECT_TRUE(names[1] == names[0] + " (1)" || QRegularExpression("^\\d{14}$").match(names[1]).hasMatch());
}

// The cut name is also the album's folder: two albums alike in their first 80 characters must not share one.
TEST(AlbumRow, NameCutToEightyInTheRecordStaysUnique) {
    AlbumList list;
    const QString base(80, 'a');
    AddAlbum(list, Album(base + "1"));
    AddAlbum(list, Album(base + "2"));
    AddAlbum(list, Album(base + "3"));
    EXPECT_EQ(CutAlbumNameForRow(list, 0).name, base);
    EXPECT_EQ(CutAlbumNameForRow(list, 1).name, QString(76, 'a') + " (1)");
    EXPECT_EQ(CutAlbumNameForRow(list, 2).name, QString(76, 'a') + " (2)");
    EXPECT_EQ(AlbumAt(list, 1).name, QString(76, 'a') + " (1)"); // the folder name is cut too
    // A character outside the basic plane is never split by the cut.
    const QString wide = QString(79, 'b') + QString::fromUtf16(u"\U0001F600") + "tail";
    AddAlbum(list, Album(wide));
    EXPECT_EQ(CutAlbumNameForRow(list, 3).name, QString(79, 'b'));
}

TEST(AlbumTexts, CountAndRemark) {
    EXPECT_EQ(CountText(-1), QString::fromUtf16(u"未知"));
    EXPECT_EQ(CountText(7), "   7");
    EXPECT_EQ(CountText(12345), "12345");
    EXPECT_EQ(RemarkText(0), "");
    EXPECT_EQ(RemarkText(ALBUM_ENCRYPTED | ALBUM_PRIVATE), QString::fromUtf16(u"加密相册"));
    EXPECT_EQ(RemarkText(ALBUM_PRIVATE | ALBUM_FRIENDS_ONLY), QString::fromUtf16(u"私密相册"));
    EXPECT_EQ(RemarkText(ALBUM_FRIENDS_ONLY), QString::fromUtf16(u"好友可见"));
    EXPECT_EQ(RemarkText(ALBUM_CODE | ALBUM_ENCRYPTED | 42), "00000043");
}

} // namespace
