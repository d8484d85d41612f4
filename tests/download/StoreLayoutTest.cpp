// Today's store end to end against the demo site: listing, downloading, the Referer rule, a busy site,
// failed pictures, download-manager lists, locked albums, why a listing found nothing, removed albums,
// descriptions and the extensions pictures keep.
#include "base/Utf16.h"
#include "download/DownloadJob.h"

#include "SiteFixture.h"
#include "TestServers.h"
#include "core/AlbumList.h"
#include "core/CompleteAlbums.h"
#include "download/PostDownload.h"
#include "net/HttpFetch.h"
#include "text/CleanFileName.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <thread>

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class StoreLayout : public SiteFixture {
protected:
    std::function<void(DemoSite&)> shaper;
    void shape(DemoSite& s) override {
        if (shaper) shaper(s);
    }
    // Five albums of twelve items over three list pages, each album over three pages.
    static DemoOptions Store() {
        DemoOptions o = StoreSite(5, 12);
        o.albumsPerPage = 2;
        o.photosPerPage = 5;
        o.pictureBytes = 8 * 1024;
        return o;
    }
    QString albumDir(int album) const { return save() + "/demo/" + site->albums()[size_t(album)].name + "/"; }

    void begin(const DemoOptions& o, DownloadOptionBits options = {}, int threads = 4) {
        startSite(o);
        setOptions(options, threads);
    }
    // Downloads into another save folder than save().
    const DownloadResult& downloadInto(const QString& saveFolder, const QList<int>& albums) {
        const DownloadRequest r = MakeDownloadRequest(listing.albums, albums, saveFolder, listing.member,
                                                      settings->downloadOptions());
        return runDownload(r);
    }
    QByteArray expected(int album, int photo, bool big) const {
        const DemoPhoto& p = site->albums()[size_t(album)].photos[size_t(photo)];
        const int64_t size = big ? site->options().pictureBytes : site->options().pictureBytes * 3 / 2;
        return DemoSite::PictureBytes(site->options().seed, p.id.toULongLong() * 4 + (big ? 2 : 3), size,
                                      p.png);
    }
    // Pictures keep the extension of their address: PNG pictures are ".png" files.
    int pictureFiles(int album) const {
        return int(QDir(albumDir(album)).entryList({"*.jpg", "*.png"}, QDir::Files).size());
    }
};

TEST_F(StoreLayout, ListsEveryPageAndDownloadsOriginalsAndBigPictures) {
    begin(Store());
    list();
    ASSERT_EQ(listing.albums.size(), 5u);
    EXPECT_EQ(listing.member.ownerFolder, "demo/");
    const AlbumRecord first = listing.albums[0];
    EXPECT_EQ(first.name, site->albums()[0].name);
    EXPECT_EQ(first.pictureCount, 12);
    EXPECT_EQ(first.address, QString::fromStdString(site->storeBase()) + "/albums/3000?uid=1");
    EXPECT_EQ(first.coverAddress,
              "http:" + QString::fromStdString(site->photoBase()) + "/demo/3000/medium.jpg");
    EXPECT_EQ(site->stats().listPages.load(), 3); // the third page announces itself as the last

    for (const bool big : {false, true}) {
        settings->setOptionBits(big ? Options({DownloadOption::Large}) : Options({}));
        const QString saveFolder = save() + (big ? "-big" : "");
        downloadInto(saveFolder, {0, 1});
        for (int a = 0; a < 2; ++a) {
            const QString dir = saveFolder + "/demo/" + site->albums()[size_t(a)].name + "/";
            // Twelve items, one of them a video; no name ends in ".jpg.jpg".
            const QStringList files = QDir(dir).entryList({"*.jpg", "*.png"}, QDir::Files);
            EXPECT_EQ(files.size(), 11) << dir.toStdString();
            EXPECT_TRUE(files.filter(".jpg.jpg").isEmpty()) << files.join(",").toStdString();
            EXPECT_EQ(files.filter(".png").size(), 2) << files.join(",").toStdString();
            EXPECT_EQ(Read(dir + site->albums()[size_t(a)].photos[0].title + ".jpg"), expected(a, 0, big));
            EXPECT_EQ(Read(dir + site->albums()[size_t(a)].name + ".jpg"), expected(a, 6, big)); // no alt
            EXPECT_FALSE(ReadHistory(dir).isEmpty());
        }
        EXPECT_TRUE(result.failedPictures.isEmpty()) << result.failedPictures.join("\n").toStdString();
        EXPECT_EQ(result.videosSkipped, 2);
        EXPECT_EQ(events->details.last(), JobSummaryText(0, 2));
        EXPECT_EQ(result.ending, DownloadEnding::Completed);
        EXPECT_FALSE(events->ends.last().stopped);
    }
    // Every picture came with its album page as Referer: the site refused none.
    EXPECT_EQ(site->stats().refused.load(), 0);
    // The site's rule holds: without that Referer a picture is refused with 567.
    FetchRequest req("http:" + QString::fromStdString(site->photoBase()) + "/demo/3000000/big.jpg", QString(),
                     5000);
    req.headers = "Referer: " + QString::fromStdString(site->storeBase()) + "/albums/3001?uid=1";
    req.refusedWaits = 0; // the rule holds every time: once is enough to see it
    FetchResult resp;
    // On a thread of its own, whose connection closes with it: the site's stop need not wait for it.
    std::thread([&] { (resp = FetchUrl(req)).ok(); }).join();
    EXPECT_EQ(resp.httpCode, 567);
}

TEST_F(StoreLayout, OnePageACategoryAndOneAlbumAddress) {
    begin(Store());
    struct Case {
        QString path;
        QStringList names;
    } cases[] = {
        {"/albums?page=3",
         {site->albums()[0].name, site->albums()[1].name, site->albums()[2].name, site->albums()[3].name,
          site->albums()[4].name}},
        {"/categories/1", {site->albums()[1].name, site->albums()[4].name}},
        {"/albums/3002?uid=1", {site->albums()[2].name}},
        {"/",
         {site->albums()[0].name, site->albums()[1].name, site->albums()[2].name, site->albums()[3].name,
          site->albums()[4].name}},
    };
    for (const Case& c : cases) {
        list(QString::fromStdString(site->storeBase()) + c.path);
        QStringList names;
        for (const AlbumRecord& r : listing.albums)
            names << r.name;
        EXPECT_EQ(names, c.names) << c.path.toStdString();
    }
}

// More requests than the site allows: it answers 429 with Retry-After, Norvale waits and says so, and every
// picture still arrives.
TEST_F(StoreLayout, ABusyStormStillBringsEveryPicture) {
    DemoOptions o = Store();
    o.albums = 2;
    o.photos = 20;
    o.photosPerPage = 20;
    o.rateLimit = 8;
    // Big pictures: four workers and the album pages ask at most five at a time, so every wait ends in a
    // second with room for all of them.
    begin(o, Options({DownloadOption::Large}), 4);
    list();
    ASSERT_EQ(listing.albums.size(), 2u);
    download({0, 1});
    EXPECT_GT(site->stats().rateLimited.load(), 0);
    EXPECT_TRUE(result.failedPictures.isEmpty()) << result.failedPictures.join("\n").toStdString();
    EXPECT_EQ(pictureFiles(0), 18); // 20 items, two of them videos
    EXPECT_EQ(pictureFiles(1), 18);
    EXPECT_TRUE(events->details.filter(BusyWaitText(1)).size() > 0); // the wait is shown
}

// A picture the site does not have fails alone: counted with its cause, the album stays unfinished.
TEST_F(StoreLayout, AMissingPictureIsCountedAndLeavesTheAlbumUnfinished) {
    shaper = [](DemoSite& s) { s.albums()[0].photos[3].missing = true; };
    begin(Store(), Options({DownloadOption::SkipKnown}));
    list();
    download({0});
    EXPECT_EQ(pictureFiles(0), 10);
    ASSERT_EQ(result.failedPictures.size(), 1);
    EXPECT_TRUE(result.failedPictures[0].contains("HTTP 404")) << result.failedPictures[0].toStdString();
    EXPECT_TRUE(ReadHistory(albumDir(0)).isEmpty());
    ASSERT_EQ(result.albums.size(), 1);
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Failed);
    EXPECT_EQ(result.albums[0].failed, 1);
    EXPECT_EQ(events->details.last(), JobSummaryText(1, 1));
    EXPECT_EQ(events->details.last(), U(u"1张图片下载失败，跳过1个视频"));
}

// An original the photo host does not give (404) is replaced by its big copy, once: the album is complete,
// and the job counts the replacement.
TEST_F(StoreLayout, AMissingOriginalIsReplacedByItsBigCopy) {
    int photo = 0;
    shaper = [&photo](DemoSite& s) {
        while (s.albums()[0].photos[size_t(photo)].video)
            ++photo;
        s.albums()[0].photos[size_t(photo)].originalMissing = true;
    };
    begin(Store(), Options({})); // originals
    list();
    download({0});
    ASSERT_EQ(result.albums.size(), 1);
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
    EXPECT_TRUE(result.failedPictures.isEmpty()) << result.failedPictures.join("\n").toStdString();
    EXPECT_EQ(result.bigCopiesTaken, 1);
    const QString file = albumDir(0) + result.albums[0].files[photo];
    EXPECT_EQ(Read(file), expected(0, photo, true));
    EXPECT_TRUE(events->details.last().contains(U(u"1张原图没有下载到，已改下大图")))
        << events->details.last().toStdString();
}

// "Only list the addresses": the .lst as always, and beside it an aria2 input file that carries each
// picture's Referer and file name.
TEST_F(StoreLayout, ListOnlyWritesAnAria2FileWithReferers) {
    begin(Store(), Options({DownloadOption::ListOnly}));
    list();
    download({1});
    const QString name = site->albums()[1].name;
    const QStringList lst = QString::fromLatin1(Read(save() + "/demo/" + name + "/" + name + ".lst"))
                                .split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lst.size(), 11);
    const QStringList aria2 = QString::fromUtf8(Read(save() + "/demo/" + name + "/" + name + ".aria2"))
                                  .split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(aria2.size(), 33);
    const QString referer = QString::fromStdString(site->storeBase()) + "/albums/3001?uid=1";
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(aria2[3 * i], lst[i]);
        EXPECT_EQ(aria2[3 * i + 1], "  referer=" + referer);
        EXPECT_TRUE(aria2[3 * i + 2].startsWith("  out=")) << aria2[3 * i + 2].toStdString();
    }
    EXPECT_EQ(aria2[2], "  out=" + site->albums()[1].photos[0].title + ".jpg");
    EXPECT_EQ(site->stats().pictures.load(), 0);
}

TEST_F(StoreLayout, ALockedAlbumAsksAndOpensTheLoginBrowser) {
    DemoOptions o = Store();
    o.lockedAlbum = 1;
    begin(o);
    list();
    events->answerYes = false;
    download({1});
    EXPECT_EQ(events->questions, QStringList{ProtectedAlbumQuestion(site->albums()[1].name)});
    EXPECT_EQ(pictureFiles(1), 0);
    ASSERT_EQ(result.albums.size(), 1);
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Protected);

    events->answerYes = true;
    events->onLoginBrowser = [](const QString&) {
        Cookie c;
        c.name = "album_3001";
        c.value = "ok";
        c.domain = "demo.x.localhost";
        CookieStore::Shared().add(c);
        return 1;
    };
    download({1});
    EXPECT_EQ(events->logins,
              QStringList{QString::fromStdString(site->storeBase()) + "/albums/3001?uid=1&page=1"});
    EXPECT_EQ(pictureFiles(1), 11);
}

// A listing that found nothing says why: the first page that failed and its cause, and in the box in plain
// words.
TEST_F(StoreLayout, ANothingFoundListingSaysWhy) {
    begin(Store());
    const int closed = ClosedLoopbackPort();
    struct Case {
        QByteArray altHost;
        QString address;
        QString cause;
        QString plain; // in the message box, in the user's words
    } cases[] = {
        {QByteArray::fromStdString(site->altHost()),
         QString::fromStdString(site->storeBase()).replace("demo.", "nobody.") + "/albums", "HTTP 404",
         U(u"没有这个用户或店铺")},
        {"x.localhost:" + QByteArray::number(closed),
         QString("http://demo.x.localhost:%1/albums").arg(closed), "Connection refused", U(u"连接被拒绝")},
    };
    for (const Case& c : cases) {
        environment.setAltHost(c.altHost);
        events->details.clear();
        events->problems.clear();
        events->notices.clear();
        list(c.address);
        EXPECT_TRUE(listing.albums.empty());
        EXPECT_TRUE(listing.failure.contains(c.cause)) << listing.failure.toStdString();
        // The one detail line is the problem: the page that failed and why.
        ASSERT_EQ(events->details.size(), 1) << events->details.join("\n").toStdString();
        EXPECT_EQ(events->problems, events->details);
        EXPECT_TRUE(events->details[0].startsWith(U(u"获取页面失败："))) << events->details[0].toStdString();
        EXPECT_TRUE(events->details[0].contains(c.cause)) << events->details[0].toStdString();
        ASSERT_EQ(events->notices.size(), 1);
        EXPECT_TRUE(events->notices[0].startsWith(U(u"没有获取到相册：")))
            << events->notices[0].toStdString();
        EXPECT_FALSE(events->notices[0].contains(U(u"杀毒")));
        EXPECT_TRUE(events->notices[0].contains(c.plain)) << events->notices[0].toStdString();
    }
}

// An album title the site escaped stays text on the album page: "<script>" in it hides none of the pictures,
// and an album page that fails is counted as the album's failure.
TEST_F(StoreLayout, EscapedMarkupInAnAlbumTitleHidesNoPicture) {
    DemoOptions o = Store();
    o.albums = 1;
    o.photos = 5;
    shaper = [](DemoSite& s) { s.albums()[0].name = QStringLiteral("<script>var a = \"b\";"); };
    begin(o, Options({DownloadOption::Large}));
    list();
    ASSERT_EQ(listing.albums.size(), 1u);
    download({0});
    EXPECT_TRUE(result.failedPictures.isEmpty()) << result.failedPictures.join("\n").toStdString();
    QString folder = site->albums()[0].name;
    CleanFileName(folder, true);
    EXPECT_EQ(QDir(save() + "/demo/" + folder).entryList({"*.jpg", "*.png"}, QDir::Files).size(), 5);
}

// A removed album is one failure with its cause, asked for once; the job goes on with the next album.
// A removed album is counted apart, not as a failure: the record keeps it as removed, so no later listing
// offers it as new and no later download asks for it again.
TEST_F(StoreLayout, ARemovedAlbumIsCountedApartAndNeverAskedAgain) {
    DemoOptions o = Store();
    o.removedAlbum = 1;
    begin(o);
    list();
    ASSERT_EQ(listing.albums.size(), 5u);
    download({0, 1, 2});
    EXPECT_TRUE(result.failedPictures.isEmpty()) << result.failedPictures.join("\n").toStdString();
    EXPECT_EQ(pictureFiles(0), 11);
    EXPECT_FALSE(QDir(albumDir(1)).exists());
    EXPECT_EQ(pictureFiles(2), 11);
    EXPECT_FALSE(ReadHistory(albumDir(2)).isEmpty());
    int asked = 0;
    for (const std::string& path : site->stats().log())
        asked += path == "/albums/3001";
    EXPECT_LE(asked, 2); // its page 1 and the page 2 read beside it, never asked again
    ASSERT_EQ(result.albums.size(), 3);
    EXPECT_EQ(result.albums[1].end, AlbumOutcome::End::Removed);
    EXPECT_EQ(result.albums[1].cause, AlbumOutcome::Cause::Removed);
    EXPECT_EQ(result.albums[2].end, AlbumOutcome::End::Complete);
    EXPECT_EQ(events->details.last(), JobSummaryText(0, 2, 0, 0, 1));

    list();
    EXPECT_TRUE(listing.albums[1].removed);
    AlbumList listed;
    listed.records = listing.albums;
    EXPECT_EQ(NewAlbums(listed, save() + "/demo/"), (QList<int>{3, 4}));
}

// The description file of a store album, as a classic album's: same name, UTF-16LE with BOM, CR LF; the
// site's wrapped link as its target.
TEST_F(StoreLayout, TheDescriptionFileHoldsTheAlbumsDescription) {
    begin(Store());
    list();
    download({0, 3});
    for (const int a : {0, 3}) {
        const DemoAlbum& album = site->albums()[size_t(a)];
        const QString text = album.name + U(u" 的说明\r\n第二行\r\n店铺链接：https://example.com/shop?id=") +
                             album.id + "&from=demo";
        const QByteArray bytes = Read(albumDir(a) + U(u"相册描述.txt"));
        EXPECT_EQ(bytes, QByteArray("\xFF\xFE", 2) +
                             QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2))
            << QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2)
                   .toStdString();
    }
}

// A picture keeps its address's extension in its file, the .lst and the aria2 list; the format fix still
// renames a file whose bytes say otherwise.
TEST_F(StoreLayout, PicturesKeepTheExtensionOfTheirAddress) {
    shaper = [](DemoSite& s) {
        std::vector<DemoPhoto>& p = s.albums()[0].photos;
        p[1].storeExt = ".webp"; // JPEG bytes behind a ".webp" address
        p[2].storeExt = ".gif";
        p[3].storeExt = ".jpeg";
        p[9].storeExt = ".jpg"; // PNG bytes behind a ".jpg" address
    };
    begin(Store());
    list();
    const std::vector<DemoPhoto>& photos = site->albums()[0].photos;
    const auto fileOf = [&](const QStringList& files, int photo) {
        const QString base = photos[size_t(photo)].title.isEmpty() ? photos[size_t(photo)].description
                                                                   : photos[size_t(photo)].title;
        const QStringList found =
            files.filter(QRegularExpression("^" + QRegularExpression::escape(base) + "\\."));
        return found.size() == 1 ? found[0] : QString("<%1 files>").arg(found.size());
    };
    struct Case {
        DownloadOptionBits options;
        QString folder;
        QStringList names; // photos 0, 1, 2, 3, 4, 9
    } cases[] = {
        {Options({}), "plain", {".jpg", ".webp", ".gif", ".jpeg", ".png", ".jpg"}},
        {Options({DownloadOption::FixFormat}), "fixed", {".jpg", ".jpg", ".jpg", ".jpg", ".png", ".png"}},
    };
    for (const Case& c : cases) {
        settings->setOptionBits(c.options);
        downloadInto(save() + "-" + c.folder, {0});
        EXPECT_TRUE(result.failedPictures.isEmpty()) << result.failedPictures.join("\n").toStdString();
        const QString dir = save() + "-" + c.folder + "/demo/" + site->albums()[0].name + "/";
        const QStringList files = QDir(dir).entryList(QDir::Files);
        // The outcome names the files as they ended up, renamed ones included.
        QStringList named = result.albums.last().files;
        QStringList onDisk = files.filter(QRegularExpression("\\.(jpg|jpeg|png|gif|webp)$"));
        named.sort();
        onDisk.sort();
        EXPECT_EQ(named, onDisk) << c.folder.toStdString();
        int i = 0;
        for (const int photo : {0, 1, 2, 3, 4, 9}) {
            const QString file = fileOf(files, photo);
            EXPECT_TRUE(file.endsWith(c.names[i++])) << c.folder.toStdString() << " " << file.toStdString();
        }
        EXPECT_EQ(Read(dir + fileOf(files, 4)), expected(0, 4, false));
    }

    settings->setOptionBits(Options({DownloadOption::ListOnly}));
    downloadInto(save() + "-lists", {0});
    const QString name = site->albums()[0].name;
    const QString dir = save() + "-lists/demo/" + name + "/";
    const QStringList lst = QString::fromLatin1(Read(dir + name + ".lst")).split("\r\n", Qt::SkipEmptyParts);
    const QStringList outs =
        QString::fromUtf8(Read(dir + name + ".aria2")).split('\n', Qt::SkipEmptyParts).filter("  out=");
    ASSERT_EQ(lst.size(), 11);
    ASSERT_EQ(outs.size(), 11);
    const QStringList extensions = {".jpg", ".webp", ".gif", ".jpeg", ".png", ".jpg",
                                    ".jpg", ".jpg",  ".jpg", ".jpg",  ".jpg"};
    for (int k = 0; k < 11; ++k) {
        // The same extension in the address and the name it is saved under.
        EXPECT_TRUE(lst[k].endsWith(extensions[k])) << lst[k].toStdString();
        EXPECT_TRUE(outs[k].endsWith(extensions[k])) << outs[k].toStdString();
    }
}

} // namespace
