// Names from pages the program does not control never leave the save folder and are valid names.
#include "download/DownloadJob.h"

#include "SiteFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

class HostileNames : public SiteFixture {
protected:
    // Eight names and eight titles, each list walked by index modulo 8: with the test's 8 albums
    // of 8 photos, every name is used once and every title once in each album.
    void shape(DemoSite& s) override {
        const QString names[] = {"../../escape",
                                 "a/b\\c:d",
                                 QString("ctl") + QChar(1) + QChar(0x1F) + "end",
                                 QString(5000, QChar(u'长')),
                                 "....",
                                 "???",
                                 "",
                                 "  ..  "};
        for (size_t i = 0; i < s.albums().size(); ++i) {
            DemoAlbum& a = s.albums()[i];
            a.name = names[i % 8];
            const QString titles[] = {"../../../../etc/passwd",
                                      "/abs/path",
                                      "..\\..\\win",
                                      QString(5000, 'x'),
                                      "...",
                                      "<>|*?",
                                      "\t\r\n",
                                      QString("nul") + QChar(0) + "cut"};
            for (size_t j = 0; j < a.photos.size(); ++j) {
                a.photos[j].title = titles[j % 8];
                a.photos[j].description.clear();
            }
        }
    }
};

TEST_F(HostileNames, EverythingStaysInsideTheSaveFolder) {
    DemoOptions o;
    o.albums = 8;
    o.albumsPerPage = 20;
    o.photos = 8;
    o.photosPerPage = 20;
    // -1 leaves no album locked, so all eight can be downloaded without a question.
    o.lockedAlbum = -1;
    startSite(o);
    // NameFile adds a text file named after the album, so the hostile album names are tried as
    // file names as well as folder names.
    settings->setOptionBits(
        Options({DownloadOption::Large, DownloadOption::NameFile, DownloadOption::FixFormat}));
    list();
    ASSERT_EQ(listing.albums.size(), 8u);

    // save lies one level below root to catch an escape: "../../escape" joined to a member folder
    // inside save would land in root, where the listing below expects nothing but save.
    const QString root = dataDir.path() + "/box";
    const QString save = root + "/save";
    QDir().mkpath(save);
    const DownloadRequest r = MakeDownloadRequest(listing.albums, {0, 1, 2, 3, 4, 5, 6, 7}, save,
                                                  listing.member, settings->downloadOptions());
    runDownload(r);
    EXPECT_EQ(result.ending, DownloadEnding::Completed);
    ASSERT_EQ(result.albums.size(), 8);

    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"save"});
    // Both sides are canonical, so links and ".." are resolved before comparing; the closing slash
    // keeps a sibling such as "save-other" from passing as inside.
    const QString canonicalSave = QFileInfo(save).canonicalFilePath() + "/";
    int pictures = 0;
    QDirIterator it(save, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        EXPECT_TRUE(info.canonicalFilePath().startsWith(canonicalSave)) << path.toStdString();
        const QString name = info.fileName();
        EXPECT_NE(name, ".");
        EXPECT_NE(name, "..");
        // The limit is in UTF-8 bytes, not characters: 长 takes three, so a name holds at most 85
        // of them.
        EXPECT_LE(name.toUtf8().size(), 255) << path.toStdString();
        EXPECT_FALSE(name.contains(QChar(0)));
        EXPECT_FALSE(info.isSymLink());
        if (name.endsWith(".jpg") || name.endsWith(".png")) ++pictures;
        EXPECT_FALSE(name.startsWith(".norvale-")) << path.toStdString();
    }
    // A NUL in a page ends its text there: the photos after it are lost, the ones before it all arrive.
    EXPECT_EQ(pictures, 8 * 7);
    // 56 pictures served for 56 files found: no picture was fetched twice, and none overwrote
    // another of the same name.
    EXPECT_EQ(site->stats().pictures.load(), 8 * 7);
}

} // namespace
