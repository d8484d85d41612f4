#include "download/DownloadJob.h"
#include "base/Utf16.h"

#include "DownloadFixture.h"
#include "base/AtomicFile.h"
#include "core/AlbumList.h"
#include "download/PostDownload.h"
#include "listing/ListJob.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <functional>

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class DownloadJob : public DownloadFixture {
protected:
    std::function<void(DemoSite&)> shaper;
    void shape(DemoSite& s) override {
        if (shaper) shaper(s);
    }
    QString save() const { return dataDir.path() + "/save"; }
    QString albumDir(int album) const { return save() + "/demo/" + site->albums()[size_t(album)].name + "/"; }

    void start(DemoOptions o = {}, uint16_t flags = SSF_YUPOO_LARGE, uint16_t threads = 4) {
        startSite(o);
        state->settings.modify([&](ST_SETTINGS& s) {
            s.saveSet[7].wFlags = flags;
            s.downSet[7].nThreads = threads;
            return true;
        });
        host->address = site->memberListAddress();
        StartOrStopListJob(*state, *host);
        state->listThread.join();
        ASSERT_EQ(AlbumCount(state->m_pAlbumList), o.albums);
        host->savePath = save();
    }
    void download(QList<int> albums) {
        host->selection = albums;
        StartOrStopDownloadJob(*downloadJob);
        ASSERT_TRUE(state->downThread.joinable());
        state->downThread.join();
        EXPECT_EQ(state->m_nDownState.load(), DOWN_IDLE);
    }
    QByteArray expected(int album, int photo, const char* kind) const {
        const DemoPhoto& p = site->albums()[size_t(album)].photos[size_t(photo)];
        const int64_t big = site->options().pictureBytes;
        const int64_t size = QByteArray(kind) == "original" ? big + big / 2 : big;
        const uint64_t key = p.id.toULongLong() * 4 + (QByteArray(kind) == "big" ? 2 : 3);
        return DemoSite::PictureBytes(site->options().seed, key, size, p.png);
    }
    QStringList filesIn(const QString& dir) const {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Any temporary file anywhere under the save folder.
    QStringList leftovers() const {
        QStringList out;
        QDirIterator it(save(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (QFileInfo(f).fileName().startsWith(".norvale-")) out << f;
        }
        return out;
    }
};

TEST_F(DownloadJob, DownloadsSelectedAlbumsWithSideFilesAndPostSteps) {
    DemoOptions o;
    o.albums = 4;
    o.photos = 13;
    o.photosPerPage = 5;
    start(o, SSF_YUPOO_LARGE | SSF_FIX_ORDER | SSF_OPEN_FOLDER);
    download({0, 3});
    EXPECT_EQ(state->downOutcome.load(), DownOutcome::Completed);
    EXPECT_EQ(site->stats().pictures.load(), 26);
    EXPECT_EQ(site->stats().refused.load(), 0);
    EXPECT_EQ(site->stats().detailPages.load(), 2 * 4); // three pages of photos and the empty fourth
    EXPECT_EQ(state->m_pAlbumList.nSelected, 2);

    EXPECT_EQ(filesIn(albumDir(0)).size(), 13 + 2); // pictures, history, description
    const QString dir = albumDir(3);                // the picture list holds the last album
    const QStringList files = filesIn(dir);
    EXPECT_EQ(files.size(), 13 + 2);
    EXPECT_EQ(downloadJob->picList.fileNames.size(), 13);
    for (int j = 0; j < 13; ++j) {
        ASSERT_EQ(Read(dir + downloadJob->picList.fileNames[j]), expected(3, j, "big")) << j;
    }
    // Photo 6 has neither title nor description: named after the album; photo 3 after its description.
    EXPECT_TRUE(files.contains(site->albums()[3].name + ".jpg"));
    EXPECT_TRUE(files.contains(U(u"细节图 4.jpg")));
    const QString description = U(u"%1 的说明\r\n第二行").arg(site->albums()[3].name);
    EXPECT_EQ(Read(dir + U(u"相册描述.txt")),
              QByteArray("\xFF\xFE") +
                  QByteArray(reinterpret_cast<const char*>(description.utf16()), description.size() * 2));
    EXPECT_EQ(ReadHistory(dir), QString::fromStdString(site->base()) + "/pic/demo/3003/3003000/big.jpg");
    // Order fix: list order, one minute apart, newest first.
    const auto t0 = QFileInfo(dir + downloadJob->picList.fileNames[0]).lastModified().toSecsSinceEpoch();
    EXPECT_EQ(QFileInfo(dir + downloadJob->picList.fileNames[12]).lastModified().toSecsSinceEpoch(),
              t0 - 12 * 60);
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(albumDir(1)));

    EXPECT_EQ(host->details.last(), "");
    EXPECT_TRUE(host->details.contains(U(u"已下载13/13......")));
    EXPECT_TRUE(host->stages.contains(U(u"正在下载第2/2个图集")));
    EXPECT_EQ(host->stages.last(), U(u"下载完毕"));
    ASSERT_EQ(host->pools.size(), 2);
    EXPECT_EQ(host->pools[1].second, 13);
    EXPECT_EQ(host->folders, QStringList{albumDir(3)});
    EXPECT_EQ(host->downloadLooks, 1);
    EXPECT_EQ(host->downloadLeft, 1);
}

TEST_F(DownloadJob, OriginalsAndAnUnavailableOriginal) {
    shaper = [](DemoSite& s) { s.albums()[1].photos[3].originalHidden = true; };
    DemoOptions o;
    o.albums = 2;
    o.photos = 6;
    start(o, 0);
    download({0, 1});
    EXPECT_EQ(site->stats().originalPages.load(), 6 + 4);
    EXPECT_EQ(Read(albumDir(0) + U(u"相册描述.txt")).left(2), "\xFF\xFE");
    const QStringList firstAlbum = filesIn(albumDir(0));
    EXPECT_EQ(firstAlbum.size(), 6 + 2);
    // The second album stops at the photo whose original cannot be seen; what came before is downloaded.
    EXPECT_EQ(host->messages, QStringList{U(u"请先在登录菜单里登录你的又拍帐号,登录时勾上下次自动登录")});
    EXPECT_EQ(downloadJob->picList.addresses.size(), 3);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(Read(albumDir(1) + downloadJob->picList.fileNames[j]), expected(1, j, "original"));
}

TEST_F(DownloadJob, AProtectedAlbumAsksForItsPassword) {
    DemoOptions o;
    o.albums = 3;
    o.photos = 4;
    start(o);
    ASSERT_EQ(AlbumAt(state->m_pAlbumList, 2).nFlags, ALBUM_ENCRYPTED);
    host->answerYes = false;
    download({2});
    EXPECT_EQ(host->questions, QStringList{ProtectedAlbumQuestion(site->albums()[2].name)});
    EXPECT_TRUE(host->logins.isEmpty());
    EXPECT_EQ(site->stats().pictures.load(), 0);
    EXPECT_EQ(site->stats().detailPages.load(), 1);

    // Yes: the user unlocks the album in the browser, whose cookie the program's requests share.
    host->answerYes = true;
    host->onLoginBrowser = [](const QString&) {
        Cookie c;
        c.name = "album_3002";
        c.value = "ok";
        c.domain = "127.0.0.1";
        CookieStore::Shared().add(c);
        return 1;
    };
    download({2});
    EXPECT_EQ(host->logins, QStringList{site->memberListAddress() + "3002/page1/?style=detail"});
    EXPECT_EQ(site->stats().pictures.load(), 4);
    EXPECT_EQ(filesIn(albumDir(2)).size(), 4 + 2);
}

TEST_F(DownloadJob, ListOnlyWritesTheGbkListAndDownloadsNothing) {
    DemoOptions o;
    o.albums = 2;
    o.photos = 3;
    start(o, SSF_YUPOO_LARGE | SSF_LIST_ONLY);
    download({1});
    EXPECT_EQ(site->stats().pictures.load(), 0);
    const QString base = QString::fromStdString(site->base()) + "/pic/demo/3001/";
    const QByteArray lst = Read(albumDir(1) + site->albums()[1].name + ".lst");
    EXPECT_EQ(lst,
              (base + "3001000/big.jpg\r\n" + base + "3001001/big.jpg\r\n" + base + "3001002/big.jpg\r\n")
                  .toLatin1());
    EXPECT_TRUE(ReadHistory(albumDir(1)).isEmpty());
}

TEST_F(DownloadJob, SkipKnownStopsAtThePictureOfTheLastDownload) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 5;
    start(o, SSF_YUPOO_LARGE | SSF_SKIP_KNOWN);
    download({0});
    EXPECT_EQ(site->stats().pictures.load(), 5);
    download({0});
    EXPECT_EQ(site->stats().pictures.load(), 5); // nothing new: the first picture is the known one
    EXPECT_TRUE(host->pools.size() == 1);
}

TEST_F(DownloadJob, FormatFixAndSizeLimits) {
    DemoOptions o;
    o.albums = 2;
    o.photos = 5;
    start(o, SSF_YUPOO_LARGE | SSF_FIX_FORMAT);
    download({0});
    // Photo 4 is a PNG behind a ".jpg" address.
    EXPECT_TRUE(downloadJob->picList.fileNames[4].endsWith(".png"));
    EXPECT_EQ(Read(albumDir(0) + downloadJob->picList.fileNames[4]).left(4), "\x89PNG");
    EXPECT_TRUE(downloadJob->picList.fileNames[0].endsWith(".jpg"));

    state->settings.modify([](ST_SETTINGS& s) {
        s.downSet[7].nMinSizeK = 100; // pictures are 40 K
        return true;
    });
    download({1});
    EXPECT_EQ(filesIn(albumDir(1)).size(), 2); // history and description only
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(DownloadJob, BadSavePathsEndTheJobEarly) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 2;
    start(o);
    host->savePath = "   ";
    download({0});
    EXPECT_EQ(host->messages, QStringList{U(u"请先设置保存路径")});
    EXPECT_EQ(state->downOutcome.load(), DownOutcome::NoSavePath);
    EXPECT_EQ(host->downloadLooks, 0);

    QFile blocker(dataDir.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    host->messages.clear();
    host->savePath = dataDir.path() + "/file/sub";
    download({0});
    EXPECT_EQ(host->messages,
              (QStringList{dataDir.path() + "/file/sub", U(u"请检测设置的保存路径是否有误")}));
    EXPECT_EQ(state->downOutcome.load(), DownOutcome::BadSavePath);

    // The button works again afterwards; nothing selected is a notice, not an error.
    host->messages.clear();
    host->savePath = save();
    download({});
    EXPECT_EQ(host->messages, QStringList{NoAlbumSelectedNotice()});
    EXPECT_EQ(state->downOutcome.load(), DownOutcome::Completed);
}

TEST_F(DownloadJob, AStopDuringThePoolLeavesNoPartialFileAndNoHistory) {
    DemoOptions o;
    o.albums = 2;
    o.photos = 12;
    o.latencyMs = 300;
    o.pictureBytes = 200 * 1024;
    start(o, SSF_YUPOO_LARGE | SSF_FIX_ORDER, 2);
    host->onDetail = [this](const QString& text) {
        if (text.startsWith(U(u"已下载")) && !text.startsWith(U(u"已下载0/")) &&
            !text.startsWith(U(u"已下载1/")) && state->m_nDownState.load() != DOWN_STOP)
            StartOrStopDownloadJob(*downloadJob);
    };
    download({0, 1});
    EXPECT_EQ(state->downOutcome.load(), DownOutcome::Stopped);
    EXPECT_LT(site->stats().pictures.load(), 12);
    EXPECT_TRUE(ReadHistory(albumDir(0)).isEmpty());
    // The next album may have been collected meanwhile, but none of its pictures was asked for.
    for (const std::string& path : site->stats().order())
        EXPECT_EQ(path.find("/pic/demo/3001/"), std::string::npos);
    EXPECT_TRUE(QDir(albumDir(1)).entryList({"*.jpg"}, QDir::Files).isEmpty());
    EXPECT_TRUE(leftovers().isEmpty());
    // Every picture that is there is whole.
    for (const QString& f : QDir(albumDir(0)).entryList({"*.jpg"}, QDir::Files))
        EXPECT_EQ(QFileInfo(albumDir(0) + f).size(), o.pictureBytes) << f.toStdString();
}

TEST_F(DownloadJob, AStopDuringTheParserDownloadsNothing) {
    DemoOptions o;
    o.albums = 2;
    o.photos = 8;
    start(o);
    host->onDetail = [this](const QString& text) {
        if (text == U(u"已获取到2张图片信息")) StartOrStopDownloadJob(*downloadJob);
    };
    download({0, 1});
    EXPECT_EQ(state->downOutcome.load(), DownOutcome::Stopped);
    EXPECT_EQ(downloadJob->picList.addresses.size(), 2);
    EXPECT_EQ(site->stats().pictures.load(), 0);
    EXPECT_TRUE(host->pools.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(albumDir(1)));
    EXPECT_EQ(host->stages.last(), U(u"下载已终止"));
}

// A picture that failed keeps the album unfinished: no history, the failures counted and shown, and the
// next run fetches what is missing even with "skip pictures downloaded before" on.
TEST_F(DownloadJob, FailedPicturesAreCountedAndFetchedByTheNextRun) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 8;
    o.lockedAlbum = -1;
    shaper = [](DemoSite& s) {
        for (size_t i = 1; i < 8; i += 2)
            s.albums()[0].photos[i].failing = true;
    };
    start(o, SSF_YUPOO_LARGE | SSF_SKIP_KNOWN);
    download({0});
    EXPECT_EQ(QDir(albumDir(0)).entryList({"*.jpg"}, QDir::Files).size(), 4);
    EXPECT_TRUE(ReadHistory(albumDir(0)).isEmpty());
    ASSERT_EQ(state->failedPictures().size(), 4);
    EXPECT_TRUE(state->failedPictures()[0].contains("HTTP 503")) << state->failedPictures()[0].toStdString();
    EXPECT_EQ(host->details.last(), FailedPicturesText(4));
    EXPECT_EQ(host->stages.last(), U(u"下载完毕"));

    site->setFaults(false);
    download({0});
    EXPECT_EQ(QDir(albumDir(0)).entryList({"*.jpg"}, QDir::Files).size(), 8);
    EXPECT_FALSE(ReadHistory(albumDir(0)).isEmpty());
    EXPECT_TRUE(state->failedPictures().isEmpty());
    EXPECT_EQ(host->details.last(), QString());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Read(albumDir(0) + downloadJob->picList.fileNames[i]), expected(0, i, "big")) << i;
}

// Album names are cut to 80 characters for the grid, and the cut name is the folder.
TEST_F(DownloadJob, AlbumsAlikeInTheirFirstEightyCharactersKeepTheirOwnFolders) {
    DemoOptions o;
    o.albums = 2;
    o.photos = 4;
    o.lockedAlbum = -1;
    const QString base(90, QChar(u'相'));
    shaper = [&](DemoSite& s) {
        s.albums()[0].name = base + "1";
        s.albums()[1].name = base + "2";
    };
    start(o, SSF_YUPOO_LARGE, 4);
    download({0, 1});
    EXPECT_EQ(QDir(save() + "/demo").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    for (int a = 0; a < 2; ++a) {
        const QString dir = save() + "/demo/" + AlbumAt(state->m_pAlbumList, a).strName + "/";
        const QStringList pictures = QDir(dir).entryList({"*.jpg"}, QDir::Files, QDir::Name);
        ASSERT_EQ(pictures.size(), 4) << a;
        QSet<QByteArray> expectedBytes;
        for (int i = 0; i < 4; ++i)
            expectedBytes.insert(expected(a, i, "big"));
        for (const QString& f : pictures)
            EXPECT_TRUE(expectedBytes.contains(Read(dir + f))) << a << " " << f.toStdString();
    }
}

// Without album folders, every album's pictures go into the member folder: a later album's "1.jpg" must not
// replace an earlier album's.
TEST_F(DownloadJob, AlbumsSharingOneFolderNeverReplaceEachOthersPictures) {
    DemoOptions o;
    o.albums = 2;
    o.photos = 3;
    o.lockedAlbum = -1;
    startSite(o);
    state->settings.modify([](ST_SETTINGS& s) {
        s.saveSet[7].wFlags = SSF_YUPOO_LARGE;
        s.saveSet[7].nNameMode = 1;
        s.saveSet[7].nFolderMode = 1;
        return true;
    });
    host->address = site->memberListAddress();
    StartOrStopListJob(*state, *host);
    state->listThread.join();
    host->savePath = save();
    download({0, 1});
    const QString dir = save() + "/demo/";
    EXPECT_EQ(QDir(dir).entryList({"*.jpg"}, QDir::Files, QDir::Name),
              (QStringList{"1(1).jpg", "1.jpg", "2(1).jpg", "2.jpg", "3(1).jpg", "3.jpg"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Read(dir + QString("%1.jpg").arg(i + 1)), expected(0, i, "big")) << i;
        EXPECT_EQ(Read(dir + QString("%1(1).jpg").arg(i + 1)), expected(1, i, "big")) << i;
    }
}

// The member folder comes from the page title, which has no length limit.
TEST_F(DownloadJob, ALongMemberTitleStillLeavesRoomForNames) {
    for (const int length : {230, 300}) {
        SCOPED_TRACE(length);
        DemoOptions o;
        o.albums = 1;
        o.photos = 3;
        o.lockedAlbum = -1;
        o.member = QString(length, 'm');
        start(o);
        download({0});
        const QString member = state->ownerDir();
        EXPECT_LE(member.toUtf8().size(), 256);
        const QString dir = save() + "/" + member + site->albums()[0].name + "/";
        QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        names.removeAll(".pic.vrk");
        names.removeAll(U(u"相册描述.txt"));
        ASSERT_EQ(names.size(), 3) << dir.toStdString();
        for (int i = 0; i < 3; ++i) // the titles, whole: the deep folder still leaves them room
            EXPECT_TRUE(names.contains(site->albums()[0].photos[size_t(i)].title + ".jpg"))
                << names.join(' ').toStdString();
        TearDown();
    }
}

// A detail page of an album that cannot be read leaves the album unfinished: counted as a failure and without
// history, so a rerun fetches what is missing (it used to be "complete" with 10 of 14 pictures).
TEST_F(DownloadJob, AnAlbumPageThatCannotBeReadIsAFailureAndNoHistory) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 14;
    o.photosPerPage = 10;
    o.lockedAlbum = -1;
    o.failingAlbumPage = 2;
    start(o, SSF_YUPOO_LARGE | SSF_SKIP_KNOWN);
    download({0});
    EXPECT_EQ(QDir(albumDir(0)).entryList({"*.jpg"}, QDir::Files).size(), 10);
    EXPECT_TRUE(ReadHistory(albumDir(0)).isEmpty());
    ASSERT_EQ(state->failedPictures().size(), 1);
    EXPECT_TRUE(state->failedPictures()[0].contains("/page2/")) << state->failedPictures()[0].toStdString();
    EXPECT_TRUE(state->failedPictures()[0].contains("HTTP 500")) << state->failedPictures()[0].toStdString();
    EXPECT_EQ(host->details.last(), FailedPicturesText(1));

    site->setFaults(false);
    download({0});
    EXPECT_EQ(QDir(albumDir(0)).entryList({"*.jpg"}, QDir::Files).size(), 14);
    EXPECT_FALSE(ReadHistory(albumDir(0)).isEmpty());
    EXPECT_TRUE(state->failedPictures().isEmpty());
}

// Names that are unique as the grid shows them can still meet once they are folder names: the cut at 80
// characters can end in a blank that the folder cleaning strips, and a folder prefix can push two long names
// past the 255-byte limit to the same cut. Each album still gets a folder of its own, the same one every run.
TEST_F(DownloadJob, AlbumsThatMeetAsFolderNamesKeepTheirOwnFolders) {
    struct Case {
        QString first, second, prefix;
    } cases[] = {
        {QString(79, 'a'), QString(79, 'a') + " restock", QString()},
        {QString(79, 'b') + ".", QString(79, 'b'), QString()}, // a trailing dot is stripped too
        {QString(80, u'长') + "1", QString(80, u'长') + "2", QString(30, u'前')},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        const QString root = save() + QString::number(++number);
        DemoOptions o;
        o.albums = 2;
        o.photos = 3;
        o.lockedAlbum = -1;
        shaper = [&](DemoSite& s) {
            s.albums()[0].name = c.first;
            s.albums()[1].name = c.second;
        };
        startSite(o);
        state->settings.modify([&](ST_SETTINGS& s) {
            s.saveSet[7].wFlags = SSF_YUPOO_LARGE;
            s.saveSet[7].nNameMode = 1; // "1.jpg", "2.jpg", … in every album: a shared folder would show
            SetFieldText(s.saveSet[7].szFolderPrefix, c.prefix, SAVESET_TEXT_MAX);
            return true;
        });
        host->address = site->memberListAddress();
        StartOrStopListJob(*state, *host);
        state->listThread.join();
        host->savePath = root;
        for (int run = 0; run < 2; ++run) { // the second album alone first, then both: the same folders
            download(run == 0 ? QList<int>{1} : QList<int>{0, 1});
            const QStringList folders = QDir(root + "/demo").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            ASSERT_EQ(folders.size(), run + 1) << folders.join('|').toStdString();
            for (const QString& f : folders) {
                EXPECT_LE(f.toUtf8().size(), 255);
                EXPECT_EQ(QDir(root + "/demo/" + f).entryList({"*.jpg"}, QDir::Files).size(), 3);
            }
        }
        const QStringList folders = QDir(root + "/demo").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (int a = 0; a < 2; ++a) {
            QSet<QByteArray> mine;
            for (int i = 0; i < 3; ++i)
                mine.insert(expected(a, i, "big"));
            int found = 0;
            for (const QString& f : folders)
                found += mine.contains(Read(root + "/demo/" + f + "/1.jpg"));
            EXPECT_EQ(found, 1) << a;
        }
        TearDown();
    }
}

// Without album folders the albums share the member folder: the next album's clean-up of what a killed run
// left must not take the pictures the previous album still has in transfer. A killed run's old temporary
// goes; one that another program is writing stays.
TEST_F(DownloadJob, TheCleanUpOfASharedFolderTakesOnlyAbandonedTemporaries) {
    DemoOptions o;
    o.albums = 3;
    o.photos = 6;
    o.lockedAlbum = -1;
    o.latencyMs = 150; // pictures are still in flight when the next album is collected
    startSite(o);
    state->settings.modify([](ST_SETTINGS& s) {
        s.saveSet[7].wFlags = SSF_YUPOO_LARGE;
        s.saveSet[7].nFolderMode = 1;
        return true;
    });
    host->address = site->memberListAddress();
    StartOrStopListJob(*state, *host);
    state->listThread.join();
    host->savePath = save();
    const QString member = save() + "/demo/";
    ASSERT_TRUE(QDir().mkpath(member));
    const QString abandoned = member + ".norvale-part-killed";
    const QString busy = member + ".norvale-part-other";
    for (const QString& f : {abandoned, busy}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial");
    }
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& f : {abandoned, busy}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // One being created this moment, not yet locked.
    const QString young = member + ".norvale-new-young";
    {
        QFile file(young);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile other(busy); // another program's transfer: it holds the file's lock
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    ASSERT_TRUE(LockTemporary(other.handle()));

    download({0, 1, 2});
    EXPECT_TRUE(state->failedPictures().isEmpty()) << state->failedPictures().join('\n').toStdString();
    EXPECT_EQ(QDir(member).entryList({"*.jpg"}, QDir::Files).size(), 18);
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_TRUE(QFileInfo::exists(busy));
    EXPECT_TRUE(QFileInfo::exists(young));
}

} // namespace
