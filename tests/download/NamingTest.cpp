#include "base/Utf16.h"
#include "download/PictureNaming.h"

#include "RecordingJobEvents.h"
#include "core/AlbumList.h"
#include "download/AlbumCollector.h"
#include "download/AlbumFolder.h"
#include "download/DownloadContext.h"
#include "download/DownloadLists.h"
#include "download/DownloadRequest.h"
#include "download/PostDownload.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// The naming step as a job runs it: a collector on a download of three of six listed albums, for member
// "member/".
class Naming : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    RecordingJobEvents events;
    std::unique_ptr<SettingsStore> settings;
    std::vector<AlbumRecord> listed;
    DownloadRequest request;
    std::unique_ptr<DownloadContext> job;
    std::unique_ptr<AlbumCollector> collector;

    void SetUp() override {
        settings = std::make_unique<SettingsStore>(tmp.path() + "/");
        settings->load();
        AlbumList list;
        for (int i = 0; i < 6; ++i) {
            AlbumRecord r;
            r.name = QString("Album%1").arg(i + 1);
            AddAlbum(list, r);
        }
        listed = list.records;
        ASSERT_TRUE(QDir(tmp.path()).mkpath("save/member"));
    }
    void TearDown() override {
        collector.reset();
        job.reset();
    }
    // Each album is a job of its own, with the rules as they are now. memberFolder: another folder the
    // albums go to.
    AlbumCollector& startAlbum(int album = 0, const QString& memberFolder = {}) {
        collector.reset();
        job.reset();
        request = MakeDownloadRequest(listed, {0, 1, 2}, tmp.path() + "/save", {"member/", ""},
                                      settings->downloadOptions());
        if (!memberFolder.isEmpty()) request.memberFolder = memberFolder;
        job = std::make_unique<DownloadContext>(request, events, events, StopToken());
        job->memberFolder = request.memberFolder; // as the job leaves it once the folder is made
        const QStringList folders = AlbumFolderNames(listed, request.options.naming);
        collector = std::make_unique<AlbumCollector>(*job, listed[size_t(album)], folders[album], 1);
        return *collector;
    }
    void set(const std::function<void(NamingRules&)>& f) { settings->changeNamingRules(f); }
    void addPicture(const QString& address, const QString& nameText, const QString& headers = "h") {
        Picture p;
        p.address = address;
        p.nameText = nameText;
        p.headers = headers;
        collector->add(p);
    }
    QStringList names() const {
        QStringList out;
        for (const Picture& p : collector->pictures().pictures)
            out << p.fileName;
        return out;
    }
    QString folder() const { return collector->pictures().folder; }
    QStringList add(const QStringList& nameTexts, const QString& address = "http://p/x/big.jpg") {
        for (const QString& n : nameTexts)
            addPicture(address, n, "Referer: http://a/");
        return names();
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
        set([&](NamingRules& r) {
            r.nameMode = NameMode(c.mode);
            r.prefix = c.prefix;
            r.suffix = c.suffix;
        });
        startAlbum(c.album);
        for (int i = 0; i < c.before; ++i)
            add({QString("filler%1").arg(i)});
        addPicture(c.address, c.nameText);
        EXPECT_EQ(names().last(), c.expected) << c.prefix << " " << c.address.toStdString();
    }
}

TEST_F(Naming, DuplicatesAreNumberedFromTheCleanedName) {
    startAlbum();
    EXPECT_EQ(add({"a", "a", "A", "b"}), (QStringList{"a.jpg", "a(1).jpg", "A(2).jpg", "b.jpg"}));
    startAlbum();
    EXPECT_EQ(add({"a.png", "a.png", "a.PNG"}), (QStringList{"a.png", "a.png(1).png", "a.PNG(2).PNG"}));
    const std::vector<Picture>& pictures = collector->pictures().pictures;
    ASSERT_EQ(pictures.size(), 3u);
    for (const Picture& p : pictures) {
        EXPECT_EQ(p.address, "http://p/x/big.jpg");
        EXPECT_EQ(p.headers, "Referer: http://a/");
    }
    EXPECT_EQ(events.details.last(), U(u"已获取到3张图片信息"));
}

TEST_F(Naming, ReplacementLists) {
    set([](NamingRules& r) {
        r.find = "_| ";
        r.replace = "-|";
    });
    startAlbum();
    EXPECT_EQ(add({"a_b c"}).last(), "a-bc.jpg");
    // Different separator counts: only the literal list text is replaced (here it comes from the prefix,
    // as a page name has lost its "|" to the cleaning already).
    set([](NamingRules& r) {
        r.replace = "-";
        r.prefix = "p_| ";
    });
    startAlbum();
    EXPECT_EQ(add({"a_b c", "y"}), (QStringList{"p-a_b c.jpg", "p-y.jpg"}));
}

TEST_F(Naming, TheFirstPictureMakesTheAlbumFolder) {
    set([](NamingRules& r) {
        r.folderPrefix = "?9 ";
        r.folderSuffix = " (?3) ?2";
    });
    startAlbum(1);
    EXPECT_FALSE(collector->folderMade());
    add({"p"});
    EXPECT_EQ(folder(), tmp.path() + "/save/member/0002 Album2 (2) 2/"); // "?2" is no folder escape
    EXPECT_TRUE(collector->folderMade());
    EXPECT_TRUE(QFileInfo(folder()).isDir());

    set([](NamingRules& r) {
        r.albumFolders = false;
        r.folderPrefix = "";
        r.folderSuffix = "";
    });
    startAlbum(1);
    add({"p"});
    EXPECT_EQ(folder(), tmp.path() + "/save/member/"); // "无": straight into the member folder
}

TEST_F(Naming, LengthLimits) {
    // A deep folder leaves 250 minus its length for the name.
    const QString deep = tmp.path() + "/" + QString(239 - tmp.path().size() - 1, 'd') + "/";
    ASSERT_TRUE(QDir().mkpath(deep));
    set([](NamingRules& r) { r.albumFolders = false; });
    startAlbum(0, deep);
    add({"0123456789ABCDEF"});
    ASSERT_EQ(deep.size(), 240);
    ASSERT_EQ(folder(), deep);
    EXPECT_EQ(names().last(), "0123456789.jpg");

    // A folder path past 250 characters never cuts a name to nothing (that was the hidden file ".jpg").
    const QString deeper = deep + QString(30, 'e') + "/";
    ASSERT_TRUE(QDir().mkpath(deeper));
    startAlbum(0, deeper);
    add({"0123456789ABCDEF", "0123456789ABCDEF"});
    EXPECT_EQ(names(), (QStringList{"0123456789.jpg", "0123456789ABCDEF(1).jpg"}));

    // Linux allows 255 bytes per name: a long Chinese title is cut at a character.
    startAlbum();
    const QString longTitle = QString(200, QChar(u'图'));
    const QString name = add({longTitle, longTitle}).first();
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.endsWith(".jpg"));
    EXPECT_TRUE(name.startsWith(QString(10, QChar(u'图'))));
    EXPECT_LE(names().last().toUtf8().size(), 255);
    EXPECT_TRUE(names().last().endsWith("(1).jpg"));
    QFile f(folder() + name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)); // a valid name on this file system
}

TEST_F(Naming, AKnownFirstPictureEndsTheAlbum) {
    settings->setOption(DownloadOption::SkipKnown, true);
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/save/member/Album1"));
    WriteHistory(tmp.path() + "/save/member/Album1/", "http://p/first.jpg");
    startAlbum();
    EXPECT_FALSE(collector->ended());
    addPicture("http://p/first.jpg", "x");
    EXPECT_TRUE(collector->pictures().pictures.empty());
    EXPECT_FALSE(job->stopping());
    EXPECT_TRUE(collector->ended()); // the picture its last complete download began with
}

TEST_F(Naming, OriginalNamesFileAndListFileBytes) {
    settings->setOption(DownloadOption::NameFile, true);
    startAlbum();
    addPicture(QString::fromUtf16(u"http://p/一.jpg"), U(u"标题:一"));
    addPicture("http://p/two.jpg", "two");
    QFile names(folder() + "Album1.txt");
    ASSERT_TRUE(names.open(QIODevice::ReadOnly));
    const QString text = U(u"标题:一\r\ntwo\r\n");
    EXPECT_EQ(names.readAll(), QByteArray("\xFF\xFE") +
                                   QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    const QString lst = folder() + "Album1.lst";
    WritePictureListFile(collector->pictures().pictures, lst);
    QFile list(lst);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), QByteArray("http://p/\xD2\xBB.jpg\r\nhttp://p/two.jpg\r\n"));
}

// Untitled photos share the album's name: an album of thousands of them must still be named at once
// (numbering used to search every earlier name for every number tried).
TEST_F(Naming, ThousandsOfLikeNamedPhotosAreNumberedInOrder) {
    constexpr int kPhotos = 6000;
    startAlbum();
    for (int i = 0; i < kPhotos; ++i)
        addPicture("http://p/x.jpg", i % 2 ? "Same" : "same");
    const QStringList all = names();
    ASSERT_EQ(all.size(), kPhotos);
    EXPECT_EQ(all[0], "same.jpg");
    EXPECT_EQ(all[1], "Same(1).jpg");
    EXPECT_EQ(all[2], "same(2).jpg");
    EXPECT_EQ(all.last(), QString("Same(%1).jpg").arg(kPhotos - 1));
    QSet<QString> folded;
    for (const QString& n : all)
        folded.insert(n.toLower());
    EXPECT_EQ(folded.size(), kPhotos);
}

// A link where a side file goes is replaced by the file; what it pointed at is never written.
TEST_F(Naming, SideFilesReplaceALinkInsteadOfWritingThroughIt) {
    settings->setOption(DownloadOption::NameFile, true);
    const QString outside = tmp.path() + "/outside.txt";
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    const QString albumFolder = tmp.path() + "/save/member/Album1/";
    ASSERT_TRUE(QDir().mkpath(albumFolder));
    ASSERT_TRUE(QFile::link(outside, albumFolder + "Album1.txt"));
    ASSERT_TRUE(QFile::link(outside, albumFolder + "Album1.lst"));
    startAlbum();
    add({"one", "two"});
    ASSERT_EQ(folder(), albumFolder);
    EXPECT_TRUE(WritePictureListFile(collector->pictures().pictures, albumFolder + "Album1.lst"));

    QFile target(outside);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "keep me");
    for (const char* side : {"Album1.txt", "Album1.lst"}) {
        const QFileInfo info(albumFolder + side);
        EXPECT_FALSE(info.isSymLink()) << side;
        EXPECT_TRUE(info.isFile()) << side;
    }
    const QString text = U(u"one\r\ntwo\r\n");
    QFile names(albumFolder + "Album1.txt");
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
