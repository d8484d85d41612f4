// The member folder's record: an album is complete only on proof, keeps its folder whatever a later listing
// numbers it, and resumes picture by picture; the check of its files finds what was deleted or cut.
#include "SiteFixture.h"
#include "core/CompleteAlbums.h"
#include "core/MemberRecord.h"
#include "download/PostDownload.h"
#include "download/VerifyFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <functional>

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class Record : public SiteFixture {
protected:
    std::function<void(DemoSite&)> shaper;
    void shape(DemoSite& s) override {
        if (shaper) shaper(s);
    }
    static DemoOptions Store(int albums = 2, int photos = 5) {
        DemoOptions o = StoreSite(albums, photos);
        o.photosPerPage = 20;
        o.pictureBytes = 4 * 1024;
        return o;
    }
    QString member() const { return save() + "/demo/"; }
    QStringList pictureFiles(const QString& folder) const {
        return QDir(folder).entryList({"*.jpg", "*.png", "*.mp4", "*.mov"}, QDir::Files, QDir::Name);
    }
    QSet<QString> complete() const { return CompleteAlbumsOf(member()); }
    // The check of the files, as the window and the command line run it: the member folder's, or every
    // member folder's under the save folder.
    VerifyResult verify(const QString& memberFolder) {
        return runner->start(VerifyRequest{save(), {}, memberFolder}, *events, *events).result();
    }
    FolderCheck checkMember() { return verify(member()).folders.value(0); }
    QStringList recordedFolders() {
        QStringList folders;
        for (const FolderCheck& check : verify({}).folders)
            folders.append(check.memberFolder);
        return folders;
    }
    // Runs SQL on the member folder's record as another program would.
    bool onRecord(const QString& sql) const {
        sqlite3* db = nullptr;
        const QByteArray path = QFile::encodeName(member() + MEMBER_RECORD_FILE_NAME);
        bool ok = sqlite3_open(path.constData(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }
    // The same store on a site of its own: another port, the same member and save folder.
    void restartSite(const DemoOptions& o) {
        TearDown();
        startSite(o);
    }
};

// An album page that answers with no item while the listing said 5 (a busy site): a page failure with its own
// cause, not an empty album that is complete; once the page shows its items, the album is.
TEST_F(Record, AnAlbumPageWithoutItemsIsNoCompleteAlbum) {
    shaper = [](DemoSite& s) { s.albums()[0].busy = true; };
    startSite(Store(1));
    setOptions({});
    list();
    download({0});
    ASSERT_EQ(result.albums.size(), 1);
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Failed);
    ASSERT_EQ(result.failedPictures.size(), 1);
    EXPECT_TRUE(result.failedPictures[0].contains("shows no picture; the list showed 5"))
        << result.failedPictures[0].toStdString();
    EXPECT_TRUE(complete().isEmpty());

    site->setFaults(false);
    download({0});
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
    EXPECT_EQ(complete(), QSet<QString>{site->albums()[0].id});
}

// A picture answered 200 with a page of text, or with nothing: a failure that says what came, no file under
// the picture's name, the album not complete; the next run fetches it again and the album is.
TEST_F(Record, APictureThatIsNoPictureIsNeverKept) {
    shaper = [](DemoSite& s) {
        s.albums()[0].photos[1].wrongBody = DemoPhoto::WrongBody::Html;
        s.albums()[0].photos[3].wrongBody = DemoPhoto::WrongBody::Empty;
    };
    startSite(Store(1));
    setOptions({});
    list();
    download({0});
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Failed);
    EXPECT_EQ(result.failedPictures.filter("not a picture: text/html").size(), 1)
        << result.failedPictures.join("\n").toStdString();
    EXPECT_EQ(result.failedPictures.filter("an empty answer").size(), 1);
    const QString folder = result.albums[0].folder;
    EXPECT_EQ(pictureFiles(folder).size(), 3);
    EXPECT_FALSE(QFileInfo::exists(folder + HISTORY_FILE_NAME));
    EXPECT_TRUE(complete().isEmpty());

    site->setFaults(false);
    const int before = site->stats().pictures.load();
    download({0});
    EXPECT_EQ(site->stats().pictures.load() - before, 2); // the two that never came, only
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
    EXPECT_EQ(pictureFiles(folder).size(), 5);
}

// A store adds a second album titled like an older one: the new one never gets the older one's folder, and
// none of the older one's files counts for it, whatever place the listing gives either.
TEST_F(Record, AnotherAlbumsFolderAndFilesAreNeverTakenAsDone) {
    DemoOptions o = Store(2);
    shaper = [](DemoSite& s) {
        s.albums()[0].name = "Sale";
        s.albums()[1].name = "Other";
    };
    startSite(o);
    setOptions({});
    list();
    download({0});
    ASSERT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
    const QString older = member() + "Sale/";
    const QByteArray olderDescription = Read(older + QString::fromUtf16(u"相册描述.txt"));
    const QStringList olderFiles = pictureFiles(older);
    ASSERT_EQ(olderFiles.size(), 5);

    // Now album 3001 is titled "Sale" too and listed first: the listing alone would give it "Sale".
    shaper = [](DemoSite& s) {
        s.albums()[0].name = "Sale";
        s.albums()[1].name = "Sale";
        std::swap(s.albums()[0], s.albums()[1]);
    };
    restartSite(o);
    setOptions({});
    list();
    ASSERT_EQ(listing.albums[0].albumId, "3001");
    const int before = site->stats().pictures.load();
    download({0});
    EXPECT_EQ(site->stats().pictures.load() - before, 5); // none of the older album's files counted
    EXPECT_EQ(result.albums[0].folder, member() + "Sale (2)/");
    EXPECT_EQ(pictureFiles(member() + "Sale (2)/").size(), 5);
    EXPECT_EQ(pictureFiles(older), olderFiles);
    EXPECT_EQ(Read(older + QString::fromUtf16(u"相册描述.txt")), olderDescription);
    EXPECT_EQ(complete(), (QSet<QString>{"3000", "3001"}));
    // The older album keeps its folder though the listing now numbers it second.
    download({1});
    EXPECT_EQ(result.albums[0].folder, older);
}

// With every album in the member folder (folder mode "none") and pictures named by their number, another
// album's "1.jpg" is never this album's: its pictures get names of their own and are all fetched.
TEST_F(Record, ASharedFolderNeverLendsAFileToAnotherAlbum) {
    startSite(Store(2));
    setOptions({});
    settings->changeNamingRules([](NamingRules& r) {
        r.albumFolders = false;
        r.nameMode = NameMode::Number;
    });
    list();
    download({0});
    ASSERT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
    const QByteArray first = Read(member() + "1.jpg");
    const int before = site->stats().pictures.load();
    download({1});
    EXPECT_EQ(site->stats().pictures.load() - before, 5);
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
    EXPECT_EQ(Read(member() + "1.jpg"), first);
    EXPECT_EQ(pictureFiles(member()).size(), 10);
    // A rerun of either fetches nothing: each knows its own files.
    const int after = site->stats().pictures.load();
    download({0, 1});
    EXPECT_EQ(site->stats().pictures.load(), after);
}

// The format fix renames a PNG sent under ".jpg": a rerun after a failed picture fetches that one only and
// leaves no ".jpg" beside the ".png".
TEST_F(Record, TheFormatFixDoesNotBreakTheResume) {
    DemoOptions o;
    o.albums = 1;
    o.photos = 10; // photos 5 and 10 are PNG bytes behind ".jpg" addresses
    o.lockedAlbum = -1;
    shaper = [](DemoSite& s) { s.albums()[0].photos[2].failing = true; };
    startSite(o);
    setOptions(Options({DownloadOption::Large, DownloadOption::FixFormat}));
    list();
    download({0});
    ASSERT_EQ(result.failedPictures.size(), 1) << result.failedPictures.join("\n").toStdString();
    const QString folder = result.albums[0].folder;
    const QStringList firstFiles = pictureFiles(folder);
    ASSERT_EQ(firstFiles.filter(".png").size(), 2);

    site->setFaults(false);
    const int before = site->stats().pictures.load();
    download({0});
    EXPECT_EQ(site->stats().pictures.load() - before, 1);
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
    const QStringList files = pictureFiles(folder);
    EXPECT_EQ(files.size(), 10) << files.join(",").toStdString();
    for (const QString& png : files.filter(".png"))
        EXPECT_FALSE(files.contains(png.chopped(4) + ".jpg")) << png.toStdString();
}

// The check of the files: a deleted and a truncated picture are found, their albums are no longer complete,
// and the next download of the new albums fetches exactly those two.
TEST_F(Record, TheCheckFindsWhatWasDeletedOrCutAndTheNextRunMendsIt) {
    startSite(Store(3));
    setOptions({});
    list();
    download({0, 1, 2});
    ASSERT_EQ(complete().size(), 3);
    FolderCheck check = checkMember();
    EXPECT_EQ(check.files, 15);
    EXPECT_TRUE(check.problems.isEmpty());

    const QString a = result.albums[0].folder, b = result.albums[1].folder;
    const QString gone = a + pictureFiles(a)[0], cut = b + pictureFiles(b)[1];
    ASSERT_TRUE(QFile::remove(gone));
    ASSERT_TRUE(QFile::resize(cut, 100));
    check = checkMember();
    ASSERT_EQ(check.problems.size(), 2);
    EXPECT_EQ(check.problems[0].kind, FileProblem::Kind::Missing);
    EXPECT_EQ(check.problems[0].path, gone);
    EXPECT_EQ(check.problems[1].kind, FileProblem::Kind::Changed);
    EXPECT_EQ(check.problems[1].path, cut);
    EXPECT_EQ(complete(), QSet<QString>{site->albums()[2].id});
    EXPECT_EQ(recordedFolders(), QStringList{member()});

    list();
    QList<int> fresh;
    for (const AlbumRecord& r : listing.albums)
        if (!r.complete) fresh.append(r.listIndex);
    EXPECT_EQ(fresh, (QList<int>{0, 1}));
    const int before = site->stats().pictures.load();
    download(fresh);
    EXPECT_EQ(site->stats().pictures.load() - before, 2);
    EXPECT_TRUE(checkMember().problems.isEmpty());
    EXPECT_EQ(complete().size(), 3);
}

// A member folder an earlier version wrote (album folders, their history, ".complete-albums"): taken in on
// first use with nothing fetched again and nothing lost.
TEST_F(Record, AFolderOfAnEarlierVersionIsTakenIn) {
    startSite(Store(2));
    setOptions({});
    list();
    download({0, 1});
    // What an earlier version left: the same files, no record, the complete albums in ".complete-albums".
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(member() + MEMBER_RECORD_FILE_NAME + suffix);
    {
        QFile f(member() + COMPLETE_ALBUMS_FILE_NAME);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(site->albums()[0].id.toLatin1() + "\n");
    }
    list();
    EXPECT_TRUE(listing.albums[0].complete);
    EXPECT_FALSE(listing.albums[1].complete);
    const int before = site->stats().pictures.load();
    download({0, 1});
    EXPECT_EQ(site->stats().pictures.load(), before);
    EXPECT_EQ(complete().size(), 2);
    EXPECT_EQ(checkMember().files, 10);
}

// A write the record refuses (a full disk, a locked file), at each step an album's end depends on: the
// album is not complete, says why, gets no history, and counts as a failure; once the record takes writes
// again, the next run makes it complete.
TEST_F(Record, AnAlbumTheRecordDidNotTakeIsNotComplete) {
    const struct {
        const char* step;
        const char* trigger; // %1: the album's id
    } cases[] = {
        {"its folder", "BEFORE UPDATE OF folder ON albums WHEN NEW.album_id = '%1'"},
        {"its files", "BEFORE INSERT ON files WHEN NEW.album_id = '%1'"},
        {"its end", "BEFORE UPDATE OF state ON albums WHEN NEW.album_id = '%1' AND NEW.state = 'complete'"},
    };
    startSite(Store(2));
    setOptions({});
    list();
    download({1}); // the record is there from now on
    ASSERT_EQ(complete(), QSet<QString>{site->albums()[1].id});
    const QString id = site->albums()[0].id;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_TRUE(
            onRecord(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'disk is full'); END")
                         .arg(QString::fromLatin1(c.trigger).arg(id))));
        list();
        download({0});
        ASSERT_EQ(result.albums.size(), 1);
        const AlbumOutcome& o = result.albums[0];
        EXPECT_EQ(o.end, AlbumOutcome::End::Failed);
        EXPECT_EQ(o.cause, AlbumOutcome::Cause::NotWritten);
        EXPECT_TRUE(o.causeDetail.contains("disk is full")) << o.causeDetail.toStdString();
        EXPECT_FALSE(o.recorded);
        EXPECT_EQ(result.failedPictures.filter("disk is full").size(), 1)
            << result.failedPictures.join("\n").toStdString();
        EXPECT_FALSE(QFile::exists(o.folder + HISTORY_FILE_NAME)) << "a history says the album is whole";
        EXPECT_FALSE(complete().contains(id));

        ASSERT_TRUE(onRecord("DROP TRIGGER refuse"));
        list();
        download({0});
        EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
        EXPECT_TRUE(complete().contains(id));
        EXPECT_TRUE(QFile::exists(result.albums[0].folder + HISTORY_FILE_NAME));
        // Back to new for the next step, as after a check that found a file missing.
        ASSERT_TRUE(
            onRecord(QStringLiteral("UPDATE albums SET state = 'partial' WHERE album_id = '%1'").arg(id)));
        ASSERT_TRUE(QFile::remove(result.albums[0].folder + HISTORY_FILE_NAME));
    }
}

// A record is data from outside (a folder copied or downloaded): a folder or file name in it that is a path
// is taken as absent, so nothing is written or counted outside the member folder, and the album is made
// whole again in its own folder.
TEST_F(Record, APlantedRecordCannotPointOutside) {
    startSite(Store(1));
    setOptions(
        Options({DownloadOption::RefetchExisting})); // "skip-existing off": every file is written again
    list();
    download({0});
    ASSERT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
    const QString id = site->albums()[0].id;
    const QString folder = result.albums[0].folder;
    const QString outside = dataDir.path() + "/victim.txt";
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    // The planted rows: the album bound to a folder two levels up, a picture recorded as a file outside.
    ASSERT_TRUE(
        onRecord(QStringLiteral("UPDATE albums SET folder = '../../escaped' WHERE album_id = '%1'").arg(id)));
    ASSERT_TRUE(
        onRecord(QStringLiteral("UPDATE files SET file_name = '../../../victim.txt' WHERE album_id = '%1' "
                                "AND photo_key = (SELECT min(photo_key) FROM files WHERE album_id = '%1')")
                     .arg(id)));
    EXPECT_EQ(checkMember().files, 0); // nothing of a folder that is a path is looked at

    list();
    download({0});
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
    EXPECT_EQ(result.albums[0].folder, folder);
    EXPECT_EQ(Read(outside), "not a picture");
    EXPECT_FALSE(QFileInfo::exists(dataDir.path() + "/escaped"));
    EXPECT_FALSE(QFileInfo::exists(save() + "/escaped"));
    EXPECT_EQ(pictureFiles(folder).size(), 5);
    const FolderCheck check = checkMember();
    EXPECT_EQ(check.files, 5);
    EXPECT_TRUE(check.problems.isEmpty());
}

// A record that is no record (other bytes, another program's database) is set aside with a word, never
// written into, and a new one is made; a check only reads, and says it cannot.
TEST_F(Record, ARecordThatCannotBeReadIsSetAside) {
    const struct {
        const char* kind;
        std::function<bool(const QString& path)> plant;
    } cases[] = {
        {"other bytes",
         [](const QString& path) {
             QFile f(path);
             return f.open(QIODevice::WriteOnly) && f.write(QByteArray(4096, 'x')) == 4096;
         }},
        {"another program's database",
         [](const QString& path) {
             sqlite3* db = nullptr;
             const bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
                             sqlite3_exec(db, "CREATE TABLE photos(x); INSERT INTO photos VALUES(1)", nullptr,
                                          nullptr, nullptr) == SQLITE_OK;
             sqlite3_close(db);
             return ok;
         }},
    };
    startSite(Store(1));
    setOptions({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QDir(save()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(member()));
        const QString path = member() + MEMBER_RECORD_FILE_NAME;
        ASSERT_TRUE(c.plant(path));
        const QByteArray planted = Read(path);

        events->problems.clear();
        const VerifyResult checked = runner->start(VerifyRequest{save(), {}, {}}, *events, *events).result();
        EXPECT_TRUE(checked.folders.isEmpty());
        EXPECT_EQ(checked.unreadable, QStringList{member()});
        EXPECT_EQ(events->problems, QStringList{RecordUnreadableText(member())});
        EXPECT_EQ(Read(path), planted); // a check leaves it as it is

        events->notices.clear();
        list();
        download({0});
        EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
        const QStringList aside = QDir(member()).entryList({".norvale.db.bad-*"}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(aside.size(), 1) << aside.join(",").toStdString();
        EXPECT_EQ(Read(member() + aside[0]), planted);
        EXPECT_EQ(events->notices.filter(aside[0]).size(), 1) << events->notices.join("\n").toStdString();
        EXPECT_EQ(complete(), QSet<QString>{site->albums()[0].id});
    }
}

// A picture damaged in place (its size kept, its first bytes not a picture's) is found by the check and
// fetched again by the next download of the new albums, which makes the album whole again.
TEST_F(Record, APictureDamagedInPlaceIsFetchedAgain) {
    startSite(Store(1));
    setOptions({});
    list();
    download({0});
    const QString folder = result.albums[0].folder;
    const QString damaged = folder + pictureFiles(folder)[2];
    const qint64 size = QFileInfo(damaged).size();
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(f.write(QByteArray(16, '\0')), 16);
    }
    ASSERT_EQ(QFileInfo(damaged).size(), size);
    const FolderCheck check = checkMember();
    ASSERT_EQ(check.problems.size(), 1);
    EXPECT_EQ(check.problems[0].kind, FileProblem::Kind::NotAPicture);

    list();
    ASSERT_FALSE(listing.albums[0].complete);
    const int before = site->stats().pictures.load();
    download({0});
    EXPECT_EQ(site->stats().pictures.load() - before, 1);
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
    EXPECT_TRUE(checkMember().problems.isEmpty());
}

// An album page before the last one page 1 announces that shows no item (a busy site) is asked again and,
// still so, a failed page: the album is not complete and the next run fetches the rest.
TEST_F(Record, AnAlbumPageCutShortIsNoCompleteAlbum) {
    DemoOptions o = Store(1, 25);
    o.photosPerPage = 10; // three pages
    o.emptyAlbumPage = 2;
    startSite(o);
    setOptions({});
    list();
    download({0});
    ASSERT_EQ(result.albums.size(), 1);
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Failed);
    EXPECT_EQ(result.albums[0].cause, AlbumOutcome::Cause::PageUnreadable);
    EXPECT_EQ(result.failedPictures.filter("page 2 of 3 shows no item").size(), 1)
        << result.failedPictures.join("\n").toStdString();
    EXPECT_TRUE(complete().isEmpty());

    site->setFaults(false);
    list();
    download({0});
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
    EXPECT_EQ(complete(), QSet<QString>{site->albums()[0].id});
    EXPECT_EQ(result.albums[0].arrived, result.albums[0].pictures); // the videos left out aside
}

// A run killed after a picture's file got its name but before the record learned of it: the next run takes
// that file in as the picture (its bytes are a picture's, its name the one the naming gives it) instead of
// fetching it again under a numbered name beside it.
TEST_F(Record, AFileAKilledRunLeftUnrecordedIsTakenIn) {
    startSite(Store(1));
    setOptions({});
    list();
    download({0});
    const QString id = site->albums()[0].id;
    const QString folder = result.albums[0].folder;
    const QStringList files = pictureFiles(folder);
    ASSERT_TRUE(onRecord(QStringLiteral("DELETE FROM files WHERE album_id = '%1' AND photo_key = "
                                        "(SELECT max(photo_key) FROM files WHERE album_id = '%1')")
                             .arg(id)));
    ASSERT_TRUE(
        onRecord(QStringLiteral("UPDATE albums SET state = 'partial' WHERE album_id = '%1'").arg(id)));

    const int before = site->stats().pictures.load();
    list();
    download({0});
    EXPECT_EQ(site->stats().pictures.load() - before, 0);
    EXPECT_EQ(pictureFiles(folder), files);
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
    EXPECT_EQ(checkMember().files, int(files.size()));
}

// An album that gained pictures after it was downloaded whole (its card counts more) is new again, on every
// listing until it is whole again, and its download fetches only what it lacks.
TEST_F(Record, AnAlbumThatGainedPicturesIsNewAgain) {
    startSite(Store(2));
    setOptions({});
    list();
    download({0, 1});
    ASSERT_EQ(complete().size(), 2);
    DemoAlbum& grown = site->albums()[0];
    for (const int k : {901, 902}) { // a photo's number is its album's times 1000 and its own
        DemoPhoto extra = grown.photos[0];
        extra.id = QString::number(grown.id.toLongLong() * 1000 + k);
        extra.title = QStringLiteral("new %1").arg(k);
        extra.video = false;
        grown.photos.push_back(extra);
    }
    grown.listedCount += 2;
    for (int pass = 0; pass < 2; ++pass) {
        list();
        EXPECT_FALSE(listing.albums[0].complete) << pass;
        EXPECT_TRUE(listing.albums[1].complete) << pass;
    }
    const int before = site->stats().pictures.load();
    download({0});
    EXPECT_EQ(site->stats().pictures.load() - before, 2);
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
    list();
    EXPECT_TRUE(listing.albums[0].complete);
}

// A list's count can lag behind an edited album: when the pages hold fewer items than the card counts, they
// are read once more, and a second reading that holds the same items makes the album complete (the record
// keeps both numbers, the outcome names the list's). A second reading that differs (a page a busy site cut
// short the first time) leaves it a failure, as before.
TEST_F(Record, AListsCountOutOfDateIsReadAgain) {
    shaper = [](DemoSite& s) {
        s.albums()[0].listedCount += 2; // edited since the list was made
        s.albums()[1].shortReads = 2;   // page 1 and the look at page 2 cut short
        s.albums()[1].shortTo = 3;
    };
    startSite(Store(2));
    setOptions({});
    list();
    download({0, 1});
    ASSERT_EQ(result.albums.size(), 2);
    const AlbumOutcome& edited = result.albums[0];
    EXPECT_EQ(edited.end, AlbumOutcome::End::Complete);
    EXPECT_EQ(edited.countedOnList, site->albums()[0].listedCount);
    EXPECT_EQ(edited.pageItems, int(site->albums()[0].photos.size()));
    EXPECT_TRUE(edited.causeDetail.contains(site->albums()[0].name)) << edited.causeDetail.toStdString();
    const AlbumOutcome& cut = result.albums[1];
    EXPECT_EQ(cut.end, AlbumOutcome::End::Failed);
    EXPECT_EQ(cut.cause, AlbumOutcome::Cause::FewerThanListed);
    {
        MemberRecord record(member());
        ASSERT_TRUE(record.open(false));
        EXPECT_EQ(record.pageItemsOf(site->albums()[0].id), int(site->albums()[0].photos.size()));
    }

    list();
    EXPECT_TRUE(listing.albums[0].complete); // never new again for its out-of-date count
    EXPECT_FALSE(listing.albums[1].complete);
    download({1});
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Complete);
}

// A picture the photo host no longer has (its storage's "NoSuchKey" document, or 404) fails with that cause,
// is counted as removed, and its big copy (the same key) is no way round it.
TEST_F(Record, APictureTheHostNoLongerHasIsCountedRemoved) {
    shaper = [](DemoSite& s) { s.albums()[0].photos[1].wrongBody = DemoPhoto::WrongBody::NoSuchKey; };
    startSite(Store(1));
    setOptions({}); // originals, with the big copy to fall back on
    list();
    download({0});
    ASSERT_EQ(result.albums.size(), 1);
    EXPECT_EQ(result.albums[0].end, AlbumOutcome::End::Failed);
    EXPECT_EQ(result.albums[0].cause, AlbumOutcome::Cause::PicturesRemoved);
    EXPECT_EQ(result.picturesRemoved, 1);
    ASSERT_EQ(result.failedPictures.size(), 1);
    EXPECT_TRUE(result.failedPictures[0].contains("NoSuchKey")) << result.failedPictures[0].toStdString();
}

} // namespace
