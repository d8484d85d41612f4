// Keeping up with a store against the demo site: a stopped album resumes with only its missing pictures, and
// albums downloaded whole are remembered in the member folder, marked by the next listing and left out of
// "only new albums".
#include "download/DownloadJob.h"

#include "SiteEnvironment.h"
#include "SiteFixture.h"
#include "base/Utf16.h"
#include "core/AlbumList.h"
#include "core/CompleteAlbums.h"
#include "download/PostDownload.h"
#include "download/StoreVideo.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

class KeepUp : public SiteFixture {
protected:
    static DemoOptions Store() {
        DemoOptions o = StoreSite(4, 12); // one video among the twelve items: eleven pictures
        o.albumsPerPage = 4;
        o.photosPerPage = 12;
        o.pictureBytes = 16 * 1024;
        return o;
    }
    QString member() const { return save() + "/demo/"; }
    QString albumDir(int album) const { return member() + site->albums()[size_t(album)].name + "/"; }
    QStringList pictures(int album) const {
        return QDir(albumDir(album)).entryList({"*.jpg", "*.png"}, QDir::Files, QDir::Name);
    }

    void begin(DownloadOptionBits options, int threads = 2, const DemoOptions& o = Store()) {
        startSite(o);
        setOptions(options, threads);
    }
};

// A stop half-way through an album leaves only whole files; the rerun asks the site for the missing pictures
// only, gives every picture the name it had, and then the album is complete (history and record).
TEST_F(KeepUp, AStoppedAlbumResumesWithOnlyItsMissingPictures) {
    DemoOptions o = Store();
    o.photos = 40; // four of them videos: 36 pictures on two pages
    o.photosPerPage = 20;
    begin(Options({DownloadOption::SkipKnown}), 1, o);
    list();
    ASSERT_EQ(listing.albums.size(), 4u);
    // Once the pool shows 18 of the album's pictures done.
    events->onProgress = [this](const DownloadProgress& p) {
        if (p.step == DownloadProgress::Step::PictureDone && p.albumDone == 18) stopJobs();
    };
    const int requestsBefore = site->stats().requests.load();
    download({0});
    events->onProgress = nullptr;
    EXPECT_EQ(result.ending, DownloadEnding::Stopped);
    ASSERT_EQ(result.albums.size(), 1);
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Stopped);
    EXPECT_FALSE(result.albums[0].recorded);
    const int firstRunRequests = site->stats().requests.load() - requestsBefore;
    const QStringList kept = pictures(0);
    ASSERT_GE(kept.size(), 18);
    ASSERT_LT(kept.size(), 36);
    EXPECT_TRUE(ReadHistory(albumDir(0)).isEmpty());
    EXPECT_TRUE(CompleteAlbumsOf(member()).isEmpty());

    const int picturesBefore = site->stats().pictures.load();
    const int rerunBefore = site->stats().requests.load();
    download({0});
    const int rerunRequests = site->stats().requests.load() - rerunBefore;
    const int fetched = site->stats().pictures.load() - picturesBefore;
    EXPECT_EQ(fetched, 36 - kept.size());
    // Every picture got the name it had in the stopped run: the kept files are among the 36, no twin beside
    // them.
    const QStringList all = pictures(0);
    EXPECT_EQ(all.size(), 36) << all.join(",").toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(all.contains(name)) << name.toStdString();
    EXPECT_TRUE(result.failedPictures.isEmpty());
    EXPECT_FALSE(ReadHistory(albumDir(0)).isEmpty());
    EXPECT_EQ(CompleteAlbumsOf(member()), QSet<QString>{site->albums()[0].id});
    ASSERT_EQ(result.albums.size(), 1);
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
    EXPECT_TRUE(result.albums[0].recorded);

    // "跳过已存在的图片" off: every picture is fetched again (the history gone, so the album is read whole).
    QFile::remove(albumDir(0) + ".pic.vrk");
    settings->setOptionBits(Options({DownloadOption::SkipKnown, DownloadOption::RefetchExisting}));
    const int refreshBefore = site->stats().pictures.load();
    const int fullBefore = site->stats().requests.load();
    download({0});
    EXPECT_EQ(site->stats().pictures.load() - refreshBefore, 36);
    EXPECT_EQ(pictures(0), all);
    std::printf("requests: stopped run %d (%lld of 36 pictures kept), rerun %d (%d pictures), rerun fetching "
                "everything %d\n",
                firstRunRequests, static_cast<long long>(kept.size()), rerunRequests, fetched,
                site->stats().requests.load() - fullBefore);
}

// A file below the minimum size is no finished picture: it is fetched again.
TEST_F(KeepUp, AFileBelowTheMinimumSizeIsFetchedAgain) {
    begin(Options({}));
    list();
    download({1});
    ASSERT_EQ(pictures(1).size(), 11);
    QFile small(albumDir(1) + pictures(1).first());
    ASSERT_TRUE(small.open(QIODevice::WriteOnly | QIODevice::Truncate));
    small.write("tiny");
    small.close();
    settings->changeDownloadLimits([](DownloadLimits& l) { l.minSizeK = 1; });
    const int before = site->stats().pictures.load();
    download({1});
    EXPECT_EQ(site->stats().pictures.load() - before, 1);
    EXPECT_GT(QFileInfo(small.fileName()).size(), 1024);
}

// Albums downloaded whole go into the member folder's record; the next listing marks them "已下载" and the
// new albums are the others. A stopped or list-only album is not whole.
TEST_F(KeepUp, ARerunMarksTheAlbumsDownloadedWhole) {
    begin(Options({DownloadOption::SkipKnown}));
    list();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(listing.albums[size_t(i)].complete);
    download({0, 2});
    EXPECT_EQ(CompleteAlbumsOf(member()), (QSet<QString>{site->albums()[0].id, site->albums()[2].id}));
    ASSERT_EQ(result.albums.size(), 2);
    EXPECT_TRUE(result.albums[0].recorded);
    EXPECT_TRUE(result.albums[1].recorded);
    settings->setOptionBits(Options({DownloadOption::ListOnly}));
    download({3}); // only the address lists: nothing downloaded
    EXPECT_EQ(CompleteAlbumsOf(member()).size(), 2);
    ASSERT_EQ(result.albums.size(), 1);
    EXPECT_FALSE(result.albums[0].recorded);

    {
        std::lock_guard g(events->lock);
        events->rows.clear();
    }
    list();
    ASSERT_EQ(listing.albums.size(), 4u);
    QStringList remarks;
    for (const AlbumRecord& r : listing.albums)
        remarks << RowRemarkText(r);
    EXPECT_EQ(remarks, (QStringList{U(u"已下载"), "", U(u"已下载"), ""}));
    // The rows the window shows are marked as the listing is.
    ASSERT_EQ(events->rows.size(), 4);
    EXPECT_TRUE(events->rows[0].complete);
    EXPECT_FALSE(events->rows[1].complete);
    AlbumList listed;
    listed.records = listing.albums;
    EXPECT_EQ(NewAlbums(listed, member()), (QList<int>{1, 3}));

    // Another save folder has its own record: nothing there yet.
    const ListRequest other{site->memberListAddress(), save() + "-other"};
    listing = runner->start(other, *events, *events).result();
    ASSERT_EQ(listing.albums.size(), 4u);
    EXPECT_FALSE(listing.albums[0].complete);
}

} // namespace

namespace {

TEST(StoreVideoAddress, BestTranscodedCopyElseTheUploadedFile) {
    SiteEnvironment environment;
    environment.set("NORVALE_SITE_VIDEO_HOST", {});
    const struct {
        const char *path, *formats, *scheme, *address, *fallback, *ext;
    } cases[] = {
        {"/u/11.mp4", "v1080p,v720p,v480p", "https", "https://uvd.yupoo.com/1080p/u/11.mp4",
         "https://uvd.yupoo.com/u/11.mp4", ".mp4"},
        {"/u/11.mov", "v480p, v720p", "http", "http://uvd.yupoo.com/720p/u/11.mp4", "", ".mp4"},
        {"/u/11.mov", "transcoding", "https", "https://uvd.yupoo.com/u/11.mov", "", ".mov"},
        {"/u/11.MP4", "", "https", "https://uvd.yupoo.com/u/11.MP4", "", ".mp4"},
        {"/u/11.mp4", "fail", "https", "https://uvd.yupoo.com/u/11.mp4", "", ".mp4"},
        // The site's text never picks the host, leaves the path or names another kind of file.
        {"//evil.example/x.mp4", "v720p", "https", "", "", ""},
        {"/u/../11.mp4", "", "https", "", "", ""},
        {"/u/11.mp4?x=@evil", "", "https", "", "", ""},
        {"/u/11.exe", "", "https", "", "", ""},
        {"/u/11.mp4", "v720p", "ftp", "", "", ""},
        {"", "v720p", "https", "", "", ""},
    };
    for (const auto& c : cases) {
        const StoreVideo v = StoreVideoOf(c.path, c.formats, c.scheme);
        EXPECT_EQ(v.address, c.address) << c.path;
        EXPECT_EQ(v.fallback, c.fallback) << c.path;
        EXPECT_EQ(v.extension, c.ext) << c.path;
    }
    environment.set("NORVALE_SITE_VIDEO_HOST", "video.localhost:8080");
    EXPECT_EQ(StoreVideoOf("/u/11.mov", "", "http").address, "http://video.localhost:8080/u/11.mov");
}

// A video whose every copy answers 404 is a failed picture, and no video: only the videos that arrived count,
// in the result and in the job's summary line.
class KeepUpMissingVideo : public KeepUp {
    void shape(DemoSite& s) override { s.albums()[0].photos[8].missing = true; }
};

TEST_F(KeepUpMissingVideo, AVideoCountsOnceItArrived) {
    DemoOptions o = Store();
    o.albums = 1;
    o.photos = 20; // items 9 and 18 are videos
    o.photosPerPage = 20;
    startSite(o);
    environment.set("NORVALE_SITE_VIDEO_HOST", QByteArray::fromStdString(site->videoHost()));
    setOptions(Options({DownloadOption::Videos}), 2);
    list();
    download({0});
    EXPECT_EQ(result.failedPictures.size(), 1) << result.failedPictures.join("\n").toStdString();
    EXPECT_EQ(result.videosFetched, 1);
    EXPECT_EQ(result.videosSkipped, 0);
    EXPECT_EQ(events->details.last(), JobSummaryText(1, 0, 1));
    ASSERT_EQ(result.albums.size(), 1);
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Failed);
}

// Videos: off, skipped and counted as before; on, each one file beside the pictures (the best transcoded
// copy, else the uploaded file), the viewer strip's copies left alone, counted in the progress and the
// summary.
TEST_F(KeepUp, VideosWithTheOptionOnAndOff) {
    DemoOptions o = Store();
    o.albums = 2;
    o.photos = 20; // items 9 and 18 are videos: one transcoded, one still transcoding (".mov")
    o.photosPerPage = 20;
    startSite(o);
    environment.set("NORVALE_SITE_VIDEO_HOST", QByteArray::fromStdString(site->videoHost()));
    list();
    ASSERT_EQ(listing.albums.size(), 2u);
    const auto videoFiles = [this](int album) {
        return QDir(albumDir(album)).entryList({"*.mp4", "*.mov"}, QDir::Files, QDir::Name);
    };

    settings->setOptionBits(Options({}));
    download({0});
    EXPECT_EQ(result.videosSkipped, 2);
    EXPECT_EQ(result.videosFetched, 0);
    EXPECT_EQ(site->stats().videos.load(), 0);
    EXPECT_TRUE(videoFiles(0).isEmpty());
    EXPECT_EQ(events->details.last(), JobSummaryText(0, 2));

    settings->setOptionBits(Options({DownloadOption::Videos}));
    {
        std::lock_guard g(events->lock);
        events->progressSteps.clear();
    }
    download({0, 1});
    EXPECT_TRUE(result.failedPictures.isEmpty()) << result.failedPictures.join("\n").toStdString();
    EXPECT_EQ(result.videosSkipped, 0);
    EXPECT_EQ(result.videosFetched, 4);
    EXPECT_EQ(site->stats().videos.load(), 4);
    EXPECT_EQ(events->details.last(), U(u"4个视频"));
    for (int a = 0; a < 2; ++a) {
        const QStringList files = videoFiles(a);
        ASSERT_EQ(files.size(), 2) << files.join(",").toStdString();
        EXPECT_EQ(files.filter(".mp4").size(), 1);
        EXPECT_EQ(files.filter(".mov").size(), 1);
        QFile f(albumDir(a) + files.first());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.read(12).mid(4), "ftypmp42");
    }
    EXPECT_EQ(pictures(1).size(), 18);
    const std::vector<std::string> log = site->stats().log();
    const auto asked = [&](const std::string& path) {
        return std::find(log.begin(), log.end(), path) != log.end();
    };
    EXPECT_TRUE(asked("/720p/demo/" + site->albums()[0].photos[8].id.toStdString() + ".mp4"));
    EXPECT_TRUE(asked("/demo/" + site->albums()[0].photos[17].id.toStdString() + ".mov"));
    // Every item counts in the progress, videos as pictures.
    int albumTotal = 0;
    for (const DownloadProgress& p : events->progressSteps)
        if (p.step == DownloadProgress::Step::PictureDone) albumTotal = std::max(albumTotal, p.albumPictures);
    EXPECT_EQ(albumTotal, 20);

    // A rerun keeps the videos there as it keeps pictures.
    download({0, 1});
    EXPECT_EQ(site->stats().videos.load(), 4);
}

} // namespace
