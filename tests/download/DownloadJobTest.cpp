#include "download/DownloadJob.h"
#include "base/Utf16.h"

#include "SiteFixture.h"
#include "base/AtomicFile.h"
#include "core/AlbumList.h"
#include "download/PostDownload.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <functional>

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class DownloadJob : public SiteFixture {
protected:
    std::function<void(DemoSite&)> shaper;
    void shape(DemoSite& s) override {
        if (shaper) shaper(s);
    }
    QString albumDir(int album) const { return save() + "/demo/" + site->albums()[size_t(album)].name + "/"; }

    void start(DemoOptions o = {}, DownloadOptionBits options = Options({DownloadOption::Large}),
               int threads = 4) {
        startSite(o);
        setOptions(options, threads);
        list();
        ASSERT_EQ(listing.albums.size(), size_t(o.albums));
    }
    // Downloads into another save folder than save().
    const DownloadResult& downloadInto(const QString& saveFolder, const QList<int>& albums) {
        const DownloadRequest r = MakeDownloadRequest(listing.albums, albums, saveFolder, listing.member,
                                                      settings->downloadOptions());
        runDownload(r);
        EXPECT_FALSE(runner->anyRunning());
        return result;
    }
    const DownloadResult& download(const QList<int>& albums) { return downloadInto(save(), albums); }
    // Downloads as a job of the runner, as the window does, and waits for the job: what it did is in the
    // events.
    void downloadOnThread(const QList<int>& albums) {
        const JobHandle<DownloadResult> job = runner->start(request(albums), *events, *events);
        ASSERT_TRUE(job.valid());
        job.wait();
        EXPECT_FALSE(job.running());
        EXPECT_FALSE(runner->running(JobKind::Download));
    }
    // The last album's outcome.
    AlbumOutcome last() const { return result.albums.isEmpty() ? AlbumOutcome() : result.albums.last(); }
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
    start(o, Options({DownloadOption::Large, DownloadOption::FixOrder, DownloadOption::OpenFolder}));
    downloadOnThread({0, 3});
    EXPECT_EQ(site->stats().pictures.load(), 26);
    EXPECT_EQ(site->stats().refused.load(), 0);
    EXPECT_EQ(site->stats().detailPages.load(), 2 * 4); // three pages of photos and the empty fourth
    ASSERT_EQ(events->starts.size(), 1);
    EXPECT_EQ(events->starts[0].albums, (QList<int>{0, 3}));

    EXPECT_EQ(filesIn(albumDir(0)).size(), 13 + 2); // pictures, history, description
    const QString dir = albumDir(3);                // the last outcome is the last album's
    const QStringList files = filesIn(dir);
    EXPECT_EQ(files.size(), 13 + 2);
    const QList<AlbumOutcome> albums = outcomes();
    ASSERT_EQ(albums.size(), 2);
    EXPECT_EQ(albums[1].end, AlbumOutcome::End::Complete);
    EXPECT_EQ(albums[1].folder, dir);
    const QStringList names = albums[1].files;
    ASSERT_EQ(names.size(), 13);
    for (int j = 0; j < 13; ++j) {
        ASSERT_EQ(Read(dir + names[j]), expected(3, j, "big")) << j;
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
    const auto t0 = QFileInfo(dir + names[0]).lastModified().toSecsSinceEpoch();
    EXPECT_EQ(QFileInfo(dir + names[12]).lastModified().toSecsSinceEpoch(), t0 - 12 * 60);
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(albumDir(1)));

    EXPECT_EQ(events->details.last(), ""); // nothing failed, no video skipped
    const auto shown = [&](DownloadProgress::Step step, int position, int pictures, int done) {
        return std::any_of(events->progressSteps.cbegin(), events->progressSteps.cend(),
                           [&](const DownloadProgress& p) {
                               return p.step == step && p.albumPosition == position && p.jobAlbums == 2 &&
                                      p.albumPictures == pictures && p.albumDone == done;
                           });
    };
    EXPECT_TRUE(shown(DownloadProgress::Step::AlbumStarted, 2, 0, 0));
    EXPECT_TRUE(shown(DownloadProgress::Step::PictureDone, 2, 13, 13));
    ASSERT_EQ(events->pools.size(), 2);
    EXPECT_EQ(events->pools[1].second, 13);
    ASSERT_EQ(events->ends.size(), 1); // ran to its end
    EXPECT_FALSE(events->ends[0].stopped);
    EXPECT_EQ(events->ends[0].failedPictures, 0);
    EXPECT_EQ(events->ends[0].folderToOpen, albumDir(3));
}

TEST_F(DownloadJob, OriginalsAndAnUnavailableOriginal) {
    shaper = [](DemoSite& s) { s.albums()[1].photos[3].originalHidden = true; };
    DemoOptions o;
    o.albums = 2;
    o.photos = 6;
    start(o, Options({}));
    download({0, 1});
    EXPECT_EQ(site->stats().originalPages.load(), 6 + 4);
    EXPECT_EQ(Read(albumDir(0) + U(u"相册描述.txt")).left(2), "\xFF\xFE");
    const QStringList firstAlbum = filesIn(albumDir(0));
    EXPECT_EQ(firstAlbum.size(), 6 + 2);
    // The second album stops at the photo whose original cannot be seen; what came before is downloaded.
    EXPECT_EQ(events->notices, QStringList{U(u"请先在登录菜单里登录你的又拍帐号，登录时勾上下次自动登录")});
    ASSERT_EQ(result.albums.size(), 2);
    EXPECT_EQ(last().pictures, 3);
    ASSERT_EQ(last().files.size(), 3);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(Read(albumDir(1) + last().files[j]), expected(1, j, "original"));
}

TEST_F(DownloadJob, AProtectedAlbumAsksForItsPassword) {
    DemoOptions o;
    o.albums = 3;
    o.photos = 4;
    start(o);
    ASSERT_EQ(listing.albums[2].flags, ALBUM_ENCRYPTED);
    events->answerYes = false;
    download({2});
    EXPECT_EQ(events->questions, QStringList{ProtectedAlbumQuestion(site->albums()[2].name)});
    EXPECT_TRUE(events->logins.isEmpty());
    EXPECT_EQ(site->stats().pictures.load(), 0);
    EXPECT_EQ(site->stats().detailPages.load(), 1);

    // Yes: the user unlocks the album in the browser, whose cookie the program's requests share.
    events->answerYes = true;
    events->onLoginBrowser = [](const QString&) {
        Cookie c;
        c.name = "album_3002";
        c.value = "ok";
        c.domain = "127.0.0.1";
        CookieStore::Shared().add(c);
        return 1;
    };
    download({2});
    EXPECT_EQ(events->logins, QStringList{site->memberListAddress() + "3002/page1/?style=detail"});
    EXPECT_EQ(site->stats().pictures.load(), 4);
    EXPECT_EQ(filesIn(albumDir(2)).size(), 4 + 2);
}

TEST_F(DownloadJob, ListOnlyWritesTheGbkListAndDownloadsNothing) {
    DemoOptions o;
    o.albums = 2;
    o.photos = 3;
    start(o, Options({DownloadOption::Large, DownloadOption::ListOnly}));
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
    start(o, Options({DownloadOption::Large, DownloadOption::SkipKnown}));
    download({0});
    EXPECT_EQ(site->stats().pictures.load(), 5);
    download({0});
    EXPECT_EQ(site->stats().pictures.load(), 5); // nothing new: the first picture is the known one
    EXPECT_TRUE(events->pools.size() == 1);
}

TEST_F(DownloadJob, FormatFixAndSizeLimits) {
    DemoOptions o;
    o.albums = 2;
    o.photos = 5;
    start(o, Options({DownloadOption::Large, DownloadOption::FixFormat}));
    download({0});
    // Photo 4 is a PNG behind a ".jpg" address.
    ASSERT_EQ(last().files.size(), 5);
    EXPECT_TRUE(last().files[4].endsWith(".png"));
    EXPECT_EQ(Read(albumDir(0) + last().files[4]).left(4), "\x89PNG");
    EXPECT_TRUE(last().files[0].endsWith(".jpg"));

    settings->changeDownloadLimits([](DownloadLimits& l) { l.minSizeK = 100; }); // pictures are 40 K
    download({1});
    EXPECT_EQ(filesIn(albumDir(1)).size(), 2); // history and description only
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(DownloadJob, BadSavePathsEndTheJobEarly) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 2;
    start(o);
    downloadInto("   ", {0});
    EXPECT_EQ(events->notices, QStringList{U(u"请先设置保存路径")});
    EXPECT_EQ(result.ending, DownloadEnding::NoSaveFolder);
    EXPECT_TRUE(events->starts.isEmpty());
    EXPECT_TRUE(events->ends.isEmpty());

    QFile blocker(dataDir.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    events->notices.clear();
    downloadInto(dataDir.path() + "/file/sub", {0});
    EXPECT_EQ(events->notices,
              (QStringList{dataDir.path() + "/file/sub", U(u"请检测设置的保存路径是否有误")}));
    EXPECT_EQ(result.ending, DownloadEnding::BadSaveFolder);
    EXPECT_TRUE(events->starts.isEmpty());

    // The button works again afterwards; nothing selected is a notice, not an error.
    events->notices.clear();
    downloadOnThread({});
    EXPECT_EQ(events->notices, QStringList{NoAlbumSelectedNotice()});
    ASSERT_EQ(events->ends.size(), 1);
    EXPECT_FALSE(events->ends[0].stopped);
    download({});
    EXPECT_EQ(result.ending, DownloadEnding::Completed);
}

TEST_F(DownloadJob, AStopDuringThePoolLeavesNoPartialFileAndNoHistory) {
    DemoOptions o;
    o.albums = 2;
    o.photos = 12;
    o.latencyMs = 300;
    o.pictureBytes = 200 * 1024;
    start(o, Options({DownloadOption::Large, DownloadOption::FixOrder}), 2);
    // Once the pool shows two pictures done.
    events->onProgress = [this](const DownloadProgress& p) {
        if (p.step == DownloadProgress::Step::PictureDone && p.albumDone >= 2) stopJobs();
    };
    download({0, 1});
    EXPECT_EQ(result.ending, DownloadEnding::Stopped);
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
    // The outcome counts the pictures found and, apart, those that arrived: the files that are there.
    ASSERT_FALSE(result.albums.isEmpty());
    const AlbumOutcome& first = result.albums.first();
    EXPECT_EQ(first.arrived, QDir(albumDir(0)).entryList({"*.jpg"}, QDir::Files).size());
    EXPECT_LT(first.arrived, first.pictures);
}

TEST_F(DownloadJob, AStopDuringTheParserDownloadsNothing) {
    DemoOptions o;
    o.albums = 2;
    o.photos = 8;
    start(o);
    // Once the album's second picture is named.
    events->onProgress = [this](const DownloadProgress& p) {
        if (p.step == DownloadProgress::Step::PictureFound && p.albumPictures == 2) stopJobs();
    };
    download({0, 1});
    EXPECT_EQ(result.ending, DownloadEnding::Stopped);
    EXPECT_EQ(events->progressSteps.last().jobPictures, 2); // the parser took no picture after the stop
    ASSERT_EQ(result.albums.size(), 1);
    EXPECT_EQ(last().end, AlbumOutcome::End::Stopped);
    EXPECT_EQ(last().pictures, 0);
    EXPECT_EQ(site->stats().pictures.load(), 0);
    EXPECT_TRUE(events->pools.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(albumDir(1)));
    ASSERT_EQ(events->ends.size(), 1);
    EXPECT_TRUE(events->ends[0].stopped);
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
    start(o, Options({DownloadOption::Large, DownloadOption::SkipKnown}));
    download({0});
    EXPECT_EQ(QDir(albumDir(0)).entryList({"*.jpg"}, QDir::Files).size(), 4);
    EXPECT_TRUE(ReadHistory(albumDir(0)).isEmpty());
    ASSERT_EQ(result.failedPictures.size(), 4);
    EXPECT_TRUE(result.failedPictures[0].contains("HTTP 503")) << result.failedPictures[0].toStdString();
    EXPECT_EQ(last().end, AlbumOutcome::End::Failed);
    EXPECT_EQ(last().failed, 4);
    EXPECT_EQ(events->details.last(), FailedPicturesText(4));
    EXPECT_EQ(result.ending, DownloadEnding::Completed);
    EXPECT_EQ(events->ends.last().failedPictures, 4);

    site->setFaults(false);
    download({0});
    EXPECT_EQ(QDir(albumDir(0)).entryList({"*.jpg"}, QDir::Files).size(), 8);
    EXPECT_FALSE(ReadHistory(albumDir(0)).isEmpty());
    EXPECT_TRUE(result.failedPictures.isEmpty());
    EXPECT_EQ(events->details.last(), QString());
    ASSERT_EQ(last().files.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Read(albumDir(0) + last().files[i]), expected(0, i, "big")) << i;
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
    start(o, Options({DownloadOption::Large}), 4);
    download({0, 1});
    EXPECT_EQ(QDir(save() + "/demo").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    for (int a = 0; a < 2; ++a) {
        const QString dir = save() + "/demo/" + listing.albums[size_t(a)].name + "/";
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
    setOptions(Options({DownloadOption::Large}));
    settings->changeNamingRules([](NamingRules& r) {
        r.nameMode = NameMode::Number;
        r.albumFolders = false;
    });
    list();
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
        const QString member = listing.member.ownerFolder;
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
    start(o, Options({DownloadOption::Large, DownloadOption::SkipKnown}));
    download({0});
    EXPECT_EQ(QDir(albumDir(0)).entryList({"*.jpg"}, QDir::Files).size(), 10);
    EXPECT_TRUE(ReadHistory(albumDir(0)).isEmpty());
    ASSERT_EQ(result.failedPictures.size(), 1);
    EXPECT_TRUE(result.failedPictures[0].contains("/page2/")) << result.failedPictures[0].toStdString();
    EXPECT_TRUE(result.failedPictures[0].contains("HTTP 500")) << result.failedPictures[0].toStdString();
    EXPECT_EQ(last().end, AlbumOutcome::End::Failed);
    EXPECT_EQ(events->details.last(), FailedPicturesText(1));

    site->setFaults(false);
    download({0});
    EXPECT_EQ(QDir(albumDir(0)).entryList({"*.jpg"}, QDir::Files).size(), 14);
    EXPECT_FALSE(ReadHistory(albumDir(0)).isEmpty());
    EXPECT_TRUE(result.failedPictures.isEmpty());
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
        setOptions(Options({DownloadOption::Large}));
        settings->changeNamingRules([&](NamingRules& r) {
            r.nameMode = NameMode::Number; // "1.jpg", "2.jpg", … in every album: a shared folder would show
            r.folderPrefix = c.prefix;
        });
        list();
        for (int run = 0; run < 2; ++run) { // the second album alone first, then both: the same folders
            downloadInto(root, run == 0 ? QList<int>{1} : QList<int>{0, 1});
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
    setOptions(Options({DownloadOption::Large}));
    settings->changeNamingRules([](NamingRules& r) { r.albumFolders = false; });
    list();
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
    EXPECT_TRUE(result.failedPictures.isEmpty()) << result.failedPictures.join('\n').toStdString();
    EXPECT_EQ(QDir(member).entryList({"*.jpg"}, QDir::Files).size(), 18);
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_TRUE(QFileInfo::exists(busy));
    EXPECT_TRUE(QFileInfo::exists(young));
}

} // namespace
