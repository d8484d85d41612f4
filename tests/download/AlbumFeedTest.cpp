// The download job fed while its list is read: it begins with the albums there, takes the others as they
// come, numbers and ends them in job order, and waits for the whole list only when the names print its
// counts.
#include "download/AlbumFeed.h"
#include "SiteFixture.h"
#include "download/AlbumFolder.h"

#include <QDir>
#include <QThread>

#include <vector>

namespace {

class FedDownload : public SiteFixture {
protected:
    void SetUp() override {
        DemoOptions o;
        o.albums = 3;
        o.photos = 2;
        o.lockedAlbum = -1;
        startSite(o);
        setOptions(Options({DownloadOption::Large}));
    }
    // The listed albums at these places, into the feed, with their folders as a whole listing names them.
    void feedAlbums(const QList<int>& places, bool last = false) {
        const QStringList folders = AlbumFolderNames(listing.albums, settings->downloadOptions().naming);
        std::vector<AlbumRecord> albums;
        QStringList theirFolders;
        for (int i : places) {
            albums.push_back(listing.albums[size_t(i)]);
            theirFolders << folders[i];
        }
        feed->add(albums, theirFolders, last);
    }
    JobHandle<DownloadResult> startFed() {
        return runner->start(
            MakeFedDownloadRequest(feed, save(), listing.member, settings->downloadOptions()), *events,
            *events);
    }
    QStringList picturesOf(int album) const {
        return QDir(save() + "/demo/" + site->albums()[size_t(album)].name).entryList({"*.jpg"}, QDir::Files);
    }
    std::shared_ptr<AlbumFeed> feed = std::make_shared<AlbumFeed>();
};

TEST_F(FedDownload, TheFirstAlbumEndsBeforeTheListDoesAndAllEndInJobOrder) {
    list();
    feedAlbums({2});
    const JobHandle<DownloadResult> job = startFed();
    ASSERT_TRUE(job.valid());
    // The feed is still open: the album ends all the same.
    ASSERT_TRUE(events->waitUntil([&] { return events->albums.size() == 1; }));
    feedAlbums({0, 1});
    feed->close(3);
    const DownloadResult& r = job.result();
    EXPECT_EQ(r.ending, DownloadEnding::Completed);
    ASSERT_EQ(r.albums.size(), 3);
    const int places[] = {2, 0, 1};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(r.albums[p].position, p + 1);
        EXPECT_EQ(r.albums[p].albumIndex, places[p]);
        EXPECT_EQ(r.albums[p].end, AlbumOutcome::End::Complete);
        EXPECT_EQ(picturesOf(places[p]).size(), 2);
    }
    std::lock_guard g(events->lock);
    ASSERT_EQ(events->starts.size(), 1); // the job began with what was there
    EXPECT_EQ(events->starts[0].albums, QList<int>{2});
    EXPECT_TRUE(events->stages.contains("正在下载第1个相册")); // no total while the list is read
}

// "?7" prints the listing's count: the job waits for the list's end before it names a picture.
TEST_F(FedDownload, NamesThatPrintTheCountsWaitForTheWholeList) {
    ASSERT_TRUE(settings->changeNamingRules([](NamingRules& r) { r.prefix = "?7-?6-"; }));
    list();
    feedAlbums({0, 1}, true); // every album chosen is there, the list is not yet read to its end
    const JobHandle<DownloadResult> job = startFed();
    ASSERT_TRUE(job.valid());
    QThread::msleep(300); // time for a job that did not wait to name its pictures
    feed->close(3);
    EXPECT_EQ(job.result().ending, DownloadEnding::Completed);
    for (int album : {0, 1})
        for (const QString& name : picturesOf(album))
            EXPECT_TRUE(name.startsWith("3-2-")) << name.toStdString();
}

// A feed that never brings an album nor closes holds no stop up.
TEST_F(FedDownload, AStopEndsAJobThatWaitsForTheList) {
    list();
    feedAlbums({0});
    const JobHandle<DownloadResult> job = startFed();
    ASSERT_TRUE(job.valid());
    ASSERT_TRUE(events->waitUntil([&] { return events->albums.size() == 1; }));
    stopJobs();
    EXPECT_EQ(job.result().ending, DownloadEnding::Stopped);
    EXPECT_EQ(job.result().albums.size(), 1);
}

} // namespace
