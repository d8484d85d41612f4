#include "download/Naming.h"
#include "base/Utf16.h"

#include "RecordingJobHost.h"
#include "core/AlbumList.h"
#include "core/JobState.h"
#include "download/DownloadJobState.h"
#include "download/PostDownload.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace {

class Naming : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    std::unique_ptr<JobState> state;
    std::unique_ptr<RecordingJobHost> host;
    std::unique_ptr<DownloadJobState> downloadJob;

    void SetUp() override {
        state = std::make_unique<JobState>(tmp.path() + "/");
        state->settings.load();
        state->m_nListType = 7;
        state->setOwnerDir("member/");
        host = std::make_unique<RecordingJobHost>(*state);
        downloadJob = std::make_unique<DownloadJobState>(*state, *host);
        for (int i = 0; i < 6; ++i) {
            AlbumRecord r;
            r.strName = QString("Album%1").arg(i + 1);
            AddAlbum(state->m_pAlbumList, r);
        }
        state->m_pAlbumList.nSelected = 3;
        ASSERT_TRUE(QDir(tmp.path()).mkpath("save/member"));
        startAlbum();
    }
    void startAlbum() { // each case is a job of its own
        downloadJob->picList = PicList{};
        downloadJob->jobFilePaths.clear();
        downloadJob->setAlbumFolder(tmp.path() + "/save/member/");
        state->m_nDownState = DOWN_RUNNING;
    }
    void set(const std::function<void(ST_SAVESET&)>& f) {
        state->settings.modify([&](ST_SETTINGS& s) {
            f(s.saveSet[7]);
            return true;
        });
    }
    QStringList add(const QStringList& names, int album = 0, const QString& address = "http://p/x/big.jpg") {
        for (const QString& n : names)
            AddPicture(*downloadJob, address, n, "Referer: http://a/", album);
        return downloadJob->picList.fileNames;
    }
};

TEST_F(Naming, ModesAndEscapes) {
    struct Case {
        uint8_t mode;
        const char* prefix;
        const char* suffix;
        QString nameText;
        QString address;
        int album;
        int before; // pictures already in the list
        QString expected;
    } cases[] = {
        {1, "?3_", "", "t", "http://p/a.jpg", 4, 11, "5_12.jpg"},
        {2, "", "", "t", "http://p/abc/small.png", 0, 0, "small.png"},
        {2, "", "", "t", "nothing-here", 0, 2, "3.jpg"},
        {2, "", "", "t", "/lead", 0, 0, "1.jpg"}, // the last "/" must lie past the start
        {0, "", "", "", "http://p/a.jpg", 1, 0, "Album2.jpg"},
        {0, "", "", "???", "http://p/a.jpg", 1, 0, "Album2.jpg"},
        {0, "?1-?2-?3-?4-?5-?6-?7-?8-?9_", "", "t", "http://p/a.jpg", 2, 0,
         "Album3-1-3-0-0-3-6-member-0003_t.jpg"},
        {0, "<", "?2>", "x", "http://p/a.jpg", 0, 0, "x1.jpg"},
        {7, "", "", "t", "http://p/a.jpg", 0, 0, "1.jpg"}, // an unknown mode numbers
    };
    for (const Case& c : cases) {
        startAlbum();
        set([&](ST_SAVESET& s) {
            s.nNameMode = c.mode;
            SetFieldText(s.szPrefix, c.prefix);
            SetFieldText(s.szSuffix, c.suffix);
        });
        for (int i = 0; i < c.before; ++i)
            add({QString("filler%1").arg(i)}, c.album);
        AddPicture(*downloadJob, c.address, c.nameText, "h", c.album);
        EXPECT_EQ(downloadJob->picList.fileNames.last(), c.expected)
            << c.prefix << " " << c.address.toStdString();
    }
}

TEST_F(Naming, DuplicatesAreNumberedFromTheCleanedName) {
    EXPECT_EQ(add({"a", "a", "A", "b"}), (QStringList{"a.jpg", "a(1).jpg", "A(2).jpg", "b.jpg"}));
    startAlbum();
    EXPECT_EQ(add({"a.png", "a.png", "a.PNG"}), (QStringList{"a.png", "a.png(1).png", "a.PNG(2).PNG"}));
    EXPECT_EQ(downloadJob->picList.addresses.size(), 3);
    EXPECT_EQ(downloadJob->picList.headerLines, (QStringList(3, "Referer: http://a/")));
    EXPECT_EQ(host->details.last(), U(u"已获取到3张图片信息"));
}

TEST_F(Naming, ReplacementLists) {
    set([](ST_SAVESET& s) {
        SetFieldText(s.szFind, "_| ");
        SetFieldText(s.szReplace, "-|");
    });
    EXPECT_EQ(add({"a_b c"}).last(), "a-bc.jpg");
    startAlbum();
    // Different separator counts: only the literal list text is replaced (here it comes from the prefix,
    // as a page name has lost its "|" to the cleaning already).
    set([](ST_SAVESET& s) {
        SetFieldText(s.szReplace, "-");
        SetFieldText(s.szPrefix, "p_| ");
    });
    EXPECT_EQ(add({"a_b c", "y"}), (QStringList{"p-a_b c.jpg", "p-y.jpg"}));
}

TEST_F(Naming, TheFirstPictureMakesTheAlbumFolder) {
    set([](ST_SAVESET& s) {
        SetFieldText(s.szFolderPrefix, "?9 ");
        SetFieldText(s.szFolderSuffix, " (?3) ?2");
    });
    add({"p"}, 1);
    EXPECT_EQ(downloadJob->picList.albumFolder,
              tmp.path() + "/save/member/0002 Album2 (2) 2/"); // "?2" is no folder escape
    EXPECT_TRUE(QFileInfo(downloadJob->picList.albumFolder).isDir());

    startAlbum();
    set([](ST_SAVESET& s) {
        s.nFolderMode = 1;
        SetFieldText(s.szFolderPrefix, "");
        SetFieldText(s.szFolderSuffix, "");
    });
    add({"p"}, 1);
    EXPECT_EQ(downloadJob->picList.albumFolder,
              tmp.path() + "/save/member/"); // "无": straight into the member folder
}

TEST_F(Naming, LengthLimits) {
    // A deep folder leaves 250 minus its length for the name.
    const QString deep = tmp.path() + "/" + QString(239 - tmp.path().size() - 1, 'd') + "/";
    ASSERT_TRUE(QDir().mkpath(deep));
    downloadJob->setAlbumFolder(deep);
    set([](ST_SAVESET& s) { s.nFolderMode = 1; });
    add({"0123456789ABCDEF"});
    ASSERT_EQ(deep.size(), 240);
    EXPECT_EQ(downloadJob->picList.fileNames.last(), "0123456789.jpg");

    // A folder path past 250 characters never cuts a name to nothing (that was the hidden file ".jpg").
    const QString deeper = deep + QString(30, 'e') + "/";
    ASSERT_TRUE(QDir().mkpath(deeper));
    startAlbum();
    downloadJob->setAlbumFolder(deeper);
    add({"0123456789ABCDEF", "0123456789ABCDEF"});
    EXPECT_EQ(downloadJob->picList.fileNames, (QStringList{"0123456789.jpg", "0123456789ABCDEF(1).jpg"}));

    // Linux allows 255 bytes per name: a long Chinese title is cut at a character.
    startAlbum();
    const QString longTitle = QString(200, QChar(u'图'));
    const QString name = add({longTitle, longTitle}).first();
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.endsWith(".jpg"));
    EXPECT_TRUE(name.startsWith(QString(10, QChar(u'图'))));
    EXPECT_LE(downloadJob->picList.fileNames.last().toUtf8().size(), 255);
    EXPECT_TRUE(downloadJob->picList.fileNames.last().endsWith("(1).jpg"));
    QFile f(downloadJob->picList.albumFolder + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)); // a valid name on this file system
}

TEST_F(Naming, AKnownFirstPictureEndsTheAlbum) {
    set([](ST_SAVESET& s) { s.wFlags |= SSF_SKIP_KNOWN; });
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/save/member/Album1"));
    WriteHistory(tmp.path() + "/save/member/Album1/", "http://p/first.jpg");
    AddPicture(*downloadJob, "http://p/first.jpg", "x", "h", 0);
    EXPECT_TRUE(downloadJob->picList.addresses.isEmpty());
    EXPECT_EQ(state->m_nDownState.load(), DOWN_ALBUM_DONE);
    EXPECT_EQ(state->lastNewest(), "http://p/first.jpg");
}

TEST_F(Naming, OriginalNamesFileAndListFileBytes) {
    set([](ST_SAVESET& s) { s.wFlags |= SSF_NAME_FILE; });
    AddPicture(*downloadJob, QString::fromUtf16(u"http://p/一.jpg"), U(u"标题:一"), "h", 0);
    AddPicture(*downloadJob, "http://p/two.jpg", "two", "h", 0);
    QFile names(downloadJob->picList.albumFolder + "Album1.txt");
    ASSERT_TRUE(names.open(QIODevice::ReadOnly));
    const QString text = U(u"标题:一\r\ntwo\r\n");
    EXPECT_EQ(names.readAll(), QByteArray("\xFF\xFE") +
                                   QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    const QString lst = downloadJob->picList.albumFolder + "Album1.lst";
    WritePicListFile(downloadJob->picList, lst);
    QFile list(lst);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), QByteArray("http://p/\xD2\xBB.jpg\r\nhttp://p/two.jpg\r\n"));
}

// Untitled photos share the album's name: an album of thousands of them must still be named at once
// (numbering used to search every earlier name for every number tried).
TEST_F(Naming, ThousandsOfLikeNamedPhotosAreNumberedInOrder) {
    constexpr int kPhotos = 6000;
    for (int i = 0; i < kPhotos; ++i)
        AddPicture(*downloadJob, "http://p/x.jpg", i % 2 ? "Same" : "same", "h", 0);
    const QStringList& names = downloadJob->picList.fileNames;
    ASSERT_EQ(names.size(), kPhotos);
    EXPECT_EQ(names[0], "same.jpg");
    EXPECT_EQ(names[1], "Same(1).jpg");
    EXPECT_EQ(names[2], "same(2).jpg");
    EXPECT_EQ(names.last(), QString("Same(%1).jpg").arg(kPhotos - 1));
    QSet<QString> folded;
    for (const QString& n : names)
        folded.insert(n.toLower());
    EXPECT_EQ(folded.size(), kPhotos);
}

// A link where a side file goes is replaced by the file; what it pointed at is never written.
TEST_F(Naming, SideFilesReplaceALinkInsteadOfWritingThroughIt) {
    set([](ST_SAVESET& s) { s.wFlags |= SSF_NAME_FILE; });
    const QString outside = tmp.path() + "/outside.txt";
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    const QString folder = tmp.path() + "/save/member/Album1/";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(outside, folder + "Album1.txt"));
    ASSERT_TRUE(QFile::link(outside, folder + "Album1.lst"));
    add({"one", "two"});
    EXPECT_TRUE(WritePicListFile(downloadJob->picList, folder + "Album1.lst"));

    QFile target(outside);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "keep me");
    for (const char* side : {"Album1.txt", "Album1.lst"}) {
        const QFileInfo info(folder + side);
        EXPECT_FALSE(info.isSymLink()) << side;
        EXPECT_TRUE(info.isFile()) << side;
    }
    const QString text = U(u"one\r\ntwo\r\n");
    QFile names(folder + "Album1.txt");
    ASSERT_TRUE(names.open(QIODevice::ReadOnly));
    EXPECT_EQ(names.readAll(), QByteArray("\xFF\xFE") +
                                   QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
}

TEST(HasPictureExtension, KnownExtensionsOnly) {
    EXPECT_TRUE(HasPictureExtension("a.JPEG"));
    EXPECT_TRUE(HasPictureExtension("a.b.tif"));
    EXPECT_FALSE(HasPictureExtension("a.tiff"));
    EXPECT_FALSE(HasPictureExtension("a.jpg.txt"));
    EXPECT_FALSE(HasPictureExtension("jpg"));
}

} // namespace
