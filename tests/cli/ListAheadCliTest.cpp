// "download" while its list is still read: album pages and pictures begin with the first albums listed,
// and what is chosen, how it is numbered and how it ends stay what they are when the whole list comes first.
#include "CliFixture.h"

#include <QDir>

#include <regex>
#include <string>
#include <vector>

namespace {

const std::regex kAlbumPage(R"(^/photos/demo/albums/\d+/.*)");
const std::regex kPicture(R"(^/pic/.*)");

// The place of the first request of the site's log whose path matches; -1 when none does.
qsizetype FirstAt(const std::vector<std::string>& log, const std::regex& path) {
    for (size_t i = 0; i < log.size(); ++i)
        if (std::regex_match(log[i], path)) return qsizetype(i);
    return -1;
}

// The album numbers of a download's JSON lines, in the order they came; the summary's fields apart.
QList<int> AlbumNumbers(const QList<QJsonObject>& lines) {
    QList<int> numbers;
    for (const QJsonObject& o : lines)
        if (o["type"].toString() == "album") numbers << o["number"].toInt();
    return numbers;
}

QJsonObject Summary(const QList<QJsonObject>& lines) {
    return lines.isEmpty() ? QJsonObject() : lines.last();
}

// Nine albums on three list pages; page 2 answers late, long enough for the first albums to be fetched
// meanwhile.
class CliListAhead : public Cli {
protected:
    void configure(DemoOptions& o) override {
        o.albums = 9;
        o.albumsPerPage = 4;
        o.lockedAlbum = -1;
        o.slowListPage = 2;
        o.slowListPageMs = 2000;
    }
    QString save() const { return data.path() + "/p"; }
    CliRun download(const QStringList& more) {
        return cli(QStringList{"download", site->memberListAddress(), "--save", save(), "--json"} + more);
    }
    // The albums (1-based) whose folder holds every picture.
    QList<int> albumsOnDisk() const {
        QList<int> whole;
        for (size_t a = 0; a < site->albums().size(); ++a)
            if (QDir(save() + "/demo/" + site->albums()[a].name).entryList({"*.jpg"}, QDir::Files).size() ==
                3)
                whole << int(a) + 1;
        return whole;
    }
};

TEST_F(CliListAhead, PicturesBeginBeforeTheLastListPageAndEndInListOrder) {
    const CliRun r = download({});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const std::vector<std::string> log = site->stats().log();
    const qsizetype lastListPage = FirstAt(log, std::regex("^/photos/demo/albums/page3/$"));
    ASSERT_GE(lastListPage, 0);
    const qsizetype firstAlbumPage = FirstAt(log, kAlbumPage), firstPicture = FirstAt(log, kPicture);
    ASSERT_GE(firstAlbumPage, 0);
    ASSERT_GE(firstPicture, 0);
    EXPECT_LT(firstAlbumPage, lastListPage);
    EXPECT_LT(firstPicture, lastListPage);
    // While the list is read the total is not known, and not made up.
    EXPECT_TRUE(r.err.contains("Downloading album 1\n")) << r.err.toStdString();

    const QList<QJsonObject> lines = JsonLines(r.out);
    EXPECT_EQ(AlbumNumbers(lines), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (const QJsonObject& o : lines.mid(0, 9)) {
        EXPECT_EQ(o["status"].toString(), "complete");
        EXPECT_EQ(o["folder"].toString(),
                  save() + "/demo/" + site->albums()[size_t(o["number"].toInt() - 1)].name + "/");
    }
    EXPECT_EQ(Summary(lines)["albums"].toInt(), 9);
    EXPECT_EQ(Summary(lines)["exit_status"].toInt(), 0);
}

// --albums in the order written, an album of a late page first; then --new-only takes exactly the rest, and
// then nothing, without asking for a single album page.
TEST_F(CliListAhead, AlbumsAndNewOnlyChooseAsBefore) {
    const struct {
        QStringList args;
        QList<int> albums; // as the JSON lines give them
        QList<int> onDisk; // afterwards
    } runs[] = {
        {{"--albums", "7,2-3,2,40"}, {7, 2, 3}, {2, 3, 7}},
        {{"--new-only"}, {1, 4, 5, 6, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {{"--new-only", "--albums", "1-9"}, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& run : runs) {
        const int albumPagesBefore = site->stats().detailPages.load();
        const CliRun r = download(run.args);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        const QList<QJsonObject> lines = JsonLines(r.out);
        EXPECT_EQ(AlbumNumbers(lines), run.albums) << r.out.toStdString();
        EXPECT_EQ(Summary(lines)["albums"].toInt(), run.albums.size());
        EXPECT_EQ(albumsOnDisk(), run.onDisk);
        if (run.albums.isEmpty()) {
            EXPECT_TRUE(r.err.contains("no new albums")) << r.err.toStdString();
            EXPECT_EQ(site->stats().detailPages.load(), albumPagesBefore);
        }
    }
    EXPECT_TRUE(download({"--albums", "40"}).err.contains("40")); // past the list: said, nothing chosen
}

// Page 3 stays broken: the albums of pages 1 and 2 are downloaded, the ninth is never asked for, and the
// status says the list was cut short.
class CliListAheadCut : public CliListAhead {
    void configure(DemoOptions& o) override {
        CliListAhead::configure(o);
        o.failingListPage = 3;
    }
};

TEST_F(CliListAheadCut, ACutListCutsTheDownloadAsBefore) {
    const CliRun r = download({});
    EXPECT_EQ(r.status, 5) << r.err.toStdString();
    const QList<QJsonObject> lines = JsonLines(r.out);
    EXPECT_EQ(AlbumNumbers(lines), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Summary(lines)["exit_status"].toInt(), 5);
    EXPECT_EQ(albumsOnDisk(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    const QString ninth = "/photos/demo/albums/" + site->albums()[8].id + "/";
    for (const std::string& path : site->stats().log())
        EXPECT_FALSE(QString::fromStdString(path).startsWith(ninth)) << path;
}

} // namespace
