// Original pages read by several workers, and pictures that start while an album's pages are still read;
// the results stay those of reading everything one after another.
#include "download/DownloadJob.h"

#include "SiteFixture.h"
#include "download/PostDownload.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

class Parallel : public SiteFixture {
protected:
    QString albumDir(int album) const { return save() + "/demo/" + site->albums()[size_t(album)].name + "/"; }
    void run(const DemoOptions& o, DownloadOptionBits options, int threads, const QList<int>& albums) {
        startSite(o);
        setOptions(options, threads);
        list();
        download(albums);
    }
    QByteArray original(int album, int photo) const {
        const DemoPhoto& p = site->albums()[size_t(album)].photos[size_t(photo)];
        const int64_t big = site->options().pictureBytes;
        return DemoSite::PictureBytes(site->options().seed, p.id.toULongLong() * 4 + 3, big + big / 2, p.png);
    }
};

// W original pages at a time, and still the naming order of the list: picture k's file holds picture k.
TEST_F(Parallel, OriginalPagesGoOutTogetherAndNamesKeepTheListOrder) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 23;
    o.lockedAlbum = -1;
    o.latencyMs = 40;
    o.pictureBytes = 4096;
    run(o, Options({DownloadOption::NameFile}), 5, {0});
    EXPECT_EQ(site->stats().originalPages.load(), 23);
    EXPECT_GT(site->stats().maxOriginalsInFlight.load(), 1);
    EXPECT_LE(site->stats().maxOriginalsInFlight.load(), 5);
    ASSERT_EQ(result.albums.size(), 1);
    const AlbumOutcome& album = result.albums.last();
    EXPECT_EQ(album.folder, albumDir(0));
    EXPECT_EQ(album.pictures, 23);
    ASSERT_EQ(album.files.size(), 23);
    // Picture k's bytes are made from photo k's key: the file holds what photo k's address gave.
    for (int j = 0; j < 23; ++j) {
        QFile f(albumDir(0) + album.files[j]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << j;
        EXPECT_EQ(f.readAll(), original(0, j)) << j;
    }
    EXPECT_TRUE(ReadHistory(albumDir(0)).contains(site->albums()[0].photos[0].id));
    EXPECT_TRUE(result.failedPictures.isEmpty());
}

// The first page's pictures are asked for before the album's last page has been read.
TEST_F(Parallel, PicturesStartWhileTheAlbumsPagesAreRead) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 30;
    o.photosPerPage = 10;
    o.lockedAlbum = -1;
    o.latencyMs = 60;
    o.pictureBytes = 4096;
    run(o, Options({DownloadOption::Large}), 10, {0});
    const std::vector<std::string> log = site->stats().log();
    const auto firstPicture =
        std::find_if(log.begin(), log.end(), [](const std::string& p) { return p.find("/pic/") == 0; });
    const auto lastPage = std::find_if(
        log.begin(), log.end(), [](const std::string& p) { return p.find("/page4/") != std::string::npos; });
    ASSERT_NE(firstPicture, log.end());
    ASSERT_NE(lastPage, log.end());
    EXPECT_LT(firstPicture - log.begin(), lastPage - log.begin());
    EXPECT_EQ(QDir(albumDir(0)).entryList({"*.jpg"}, QDir::Files).size(), 30);
    EXPECT_FALSE(ReadHistory(albumDir(0)).isEmpty());
}

} // namespace
