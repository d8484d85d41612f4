/*
 * Checks the settings record both as a structure and as the raw bytes of "soft.dat". LoadSettings
 * reads the file into a record, repairs it and writes it back; SaveSettings replaces the file with
 * the record's memory image. The history functions work on a record alone, while SettingsStore
 * keeps a record in memory and merges its own changes into what is on disk. Much of the file
 * therefore compares two views of the same data: fields against offsets, or one store against
 * another on the same folder.
 */
#include "settings/Settings.h"
#include "settings/SettingsRecord.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>

namespace {

// A file that cannot be opened reads as empty, so callers see the failure as a wrong size or
// content.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Reads a little-endian 16-bit value: bytes 4D 52 give 0x524D. The uint8_t casts keep a byte of
// 0x80 or more from being sign-extended. The offset is not checked against the size, so check the
// size first.
uint16_t U16(const QByteArray& b, int offset) {
    return uint16_t(uint8_t(b[offset]) | (uint8_t(b[offset + 1]) << 8));
}

class SoftDat : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file() const { return dir.path() + "/soft.dat"; }
};

TEST_F(SoftDat, FirstRunWritesDefaultsAtTheirOffsets) {
    ST_SETTINGS rec;
    // True reports a first run: no file was there, and the defaults were written. A file that
    // exists, even a short one, gives false.
    EXPECT_TRUE(LoadSettings(rec, dir.path()));
    const QByteArray b = ReadFile(file());
    // The size is the sum of three blocks: 24 download slots of 8 bytes (192), 24 save slots of
    // 484 bytes (11616, ending at 11808) and 8000 bytes of histories. Moving or resizing a field
    // breaks files already on disk.
    ASSERT_EQ(b.size(), 19808);
    for (int t = 0; t < 24; ++t) {
        EXPECT_EQ(U16(b, 8 * t + 4), 5) << t;
        EXPECT_EQ(U16(b, 8 * t + 6), 30) << t;
        EXPECT_EQ(U16(b, 8 * t), 0);
        EXPECT_EQ(U16(b, 8 * t + 2), 0);
    }
    // The flags lie 480 bytes into a save slot, and 192 + 480 = 672. For slot 7 that is byte 4060.
    EXPECT_EQ(U16(b, 672 + 484 * 7), 0x082);
    EXPECT_EQ(U16(b, 672 + 484 * 11), 0x002);
    EXPECT_EQ(U16(b, 672 + 484 * 16), 0x002);
    EXPECT_EQ(U16(b, 672 + 484 * 0), 0);
    EXPECT_EQ(uint8_t(b[192 + 484 * 8 + 482]), 1);
    // The literal is split after each zero because "\02" would be read as one octal escape. The
    // explicit length of 10 keeps the embedded zeros, which would otherwise end the array after
    // "?".
    EXPECT_EQ(b.mid(192 + 484 * 17, 10), QByteArray("?\0"
                                                    "2\0"
                                                    ")\0"
                                                    " \0"
                                                    "\0\0",
                                                    10));
    EXPECT_EQ(FieldText(rec.saveSet[17].szPrefix), "?2) ");
    EXPECT_EQ(b.mid(11808), QByteArray(8000, '\0'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"soft.dat"}); // no temp left
}

TEST_F(SoftDat, AShortFileIsTakenAsFarAsItGoesWithoutFirstRunDefaults) {
    // 100 bytes cover download slots 0 to 11 and the first half of slot 12; the save slots are
    // absent altogether.
    QByteArray head(100, '\0');
    head[0] = 7;     // slot 0 minimum 7 K
    head[8 + 4] = 9; // slot 1: 9 threads
    head[8 + 6] = 45;
    WriteFile(file(), head);
    ST_SETTINGS rec;
    EXPECT_FALSE(LoadSettings(rec, dir.path()));
    EXPECT_EQ(rec.downSet[0].nMinSizeK, 7);
    // The file holds 0 threads for slot 0, which is out of range, so the load repairs it to 5.
    EXPECT_EQ(rec.downSet[0].nThreads, 5);
    EXPECT_EQ(rec.downSet[1].nThreads, 9);
    EXPECT_EQ(rec.downSet[1].nTimeout, 45);
    EXPECT_EQ(rec.saveSet[7].wFlags, 0); // no first-run defaults
    EXPECT_EQ(FieldText(rec.saveSet[17].szPrefix), "");
    // The load also writes the completed record back, so the short file grows to full size.
    EXPECT_EQ(ReadFile(file()).size(), 19808);
}

TEST_F(SoftDat, ThreadsAndTimeoutsAreRepairedOnEveryLoad) {
    struct Case {
        // Threads are kept from 1 to 15 and otherwise become 5. A timeout below 10 becomes 30, and
        // there is no upper limit, so 65535 stays.
        uint16_t threads, timeout, wantThreads, wantTimeout;
    } cases[] = {{16, 9, 5, 30}, {15, 10, 15, 10}, {0, 0, 5, 30}, {1, 65535, 1, 65535}};
    for (const Case& c : cases) {
        ST_SETTINGS rec{};
        rec.downSet[7].nThreads = c.threads;
        rec.downSet[7].nTimeout = c.timeout;
        rec.downSet[7].nMaxSizeK = 3; // sizes are never checked
        rec.downSet[7].nMinSizeK = 500;
        ASSERT_TRUE(SaveSettings(rec, dir.path()));
        ST_SETTINGS back;
        LoadSettings(back, dir.path());
        EXPECT_EQ(back.downSet[7].nThreads, c.wantThreads);
        EXPECT_EQ(back.downSet[7].nTimeout, c.wantTimeout);
        EXPECT_EQ(back.downSet[7].nMinSizeK, 500);
        EXPECT_EQ(back.downSet[7].nMaxSizeK, 3);
    }
}

TEST_F(SoftDat, EveryFieldRoundTripsByteForByte) {
    ST_SETTINGS rec;
    // Gives every byte a known value, the unused tails of the text fields included, since the
    // record is compared as raw memory below.
    std::memset(&rec, 0, sizeof rec);
    for (int t = 0; t < 24; ++t) {
        // Threads stay within 1 to 15 and timeouts start at 10, so the repair on load has nothing
        // to change. A value outside those ranges would make the memcmp below fail.
        rec.downSet[t] = {uint16_t(t), uint16_t(1000 + t), uint16_t(1 + t % 15), uint16_t(10 + t)};
        ST_SAVESET& s = rec.saveSet[t];
        SetFieldText(s.szPrefix, QString::fromUtf16(u"前缀?1_") + QString::number(t));
        SetFieldText(s.szSuffix, "_suffix");
        SetFieldText(s.szFind, "_| ");
        SetFieldText(s.szReplace, "-|");
        SetFieldText(s.szFolderPrefix, QString::fromUtf16(u"相册"));
        // Longer than the field on purpose: the 60 characters are cut to 38, as checked after the
        // save.
        SetFieldText(s.szFolderSuffix, QString(60, 'x'), SAVESET_TEXT_MAX);
        s.wFlags = uint16_t(0x1FF - t);
        s.nNameMode = uint8_t(t % 3);
        s.nFolderMode = uint8_t(t % 2);
    }
    for (int i = 0; i < 5; ++i) {
        SetFieldText(rec.szUrlHistory[i],
                     QString::fromUtf16(u"http://x.yupoo.com/photos/会员") + QString::number(i));
        // 399 characters are the longest entry the history accepts, leaving room for the
        // terminator in a field of 400.
        SetFieldText(rec.szPathHistory[i], QString(399, QChar(u'路')));
    }
    ASSERT_TRUE(SaveSettings(rec, dir.path()));
    const QByteArray saved = ReadFile(file());
    ASSERT_EQ(saved, QByteArray(reinterpret_cast<const char*>(&rec), sizeof rec));
    EXPECT_EQ(FieldText(rec.saveSet[3].szFolderSuffix).size(), 38);

    ST_SETTINGS back;
    EXPECT_FALSE(LoadSettings(back, dir.path()));
    EXPECT_EQ(std::memcmp(&back, &rec, sizeof rec), 0);
    EXPECT_EQ(ReadFile(file()), saved); // the save after load writes the same bytes
    // The UTF-16LE bytes of "前" (U+524D) at slot 2's prefix.
    EXPECT_EQ(saved.mid(192 + 484 * 2, 2), QByteArray("\x4D\x52"));
}

TEST_F(SoftDat, AFailedSaveIsSilentAndKeepsTheOldFile) {
    ST_SETTINGS rec;
    LoadSettings(rec, dir.path());
    const QByteArray before = ReadFile(file());
    EXPECT_FALSE(SaveSettings(rec, dir.path() + "/no/such/folder"));
    EXPECT_EQ(ReadFile(file()), before);
}

TEST(AddressHistory, MostRecentFirstCaseInsensitiveFiveEntries) {
    ST_SETTINGS rec{};
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(AddAddressHistory(HISTORY_URL, rec, QString("http://a/%1").arg(i)));
    EXPECT_EQ(HistoryEntries(rec, HISTORY_URL),
              (QStringList{"http://a/5", "http://a/4", "http://a/3", "http://a/2", "http://a/1"}));
    EXPECT_FALSE(AddAddressHistory(HISTORY_URL, rec, "HTTP://A/3")); // not moved to the front either
    EXPECT_EQ(HistoryEntries(rec, HISTORY_URL)[0], "http://a/5");
    EXPECT_TRUE(AddAddressHistory(HISTORY_URL, rec, "http://a/6"));
    EXPECT_EQ(HistoryEntries(rec, HISTORY_URL),
              (QStringList{"http://a/6", "http://a/5", "http://a/4", "http://a/3", "http://a/2"}));
    // An entry that is too long is refused whole, not cut: 400 characters fail, 399 pass.
    EXPECT_FALSE(AddAddressHistory(HISTORY_URL, rec, QString(400, 'x')));
    EXPECT_TRUE(AddAddressHistory(HISTORY_URL, rec, QString(399, 'x')));
    // A kind that is neither the address nor the path history is refused and leaves both lists
    // alone.
    EXPECT_FALSE(AddAddressHistory(2, rec, "other kind"));
    EXPECT_TRUE(HistoryEntries(rec, HISTORY_PATH).isEmpty());
    EXPECT_TRUE(AddAddressHistory(HISTORY_PATH, rec, "/home/u/pics/"));
    EXPECT_EQ(HistoryEntries(rec, HISTORY_PATH), QStringList{"/home/u/pics/"});
}

TEST_F(SoftDat, TheStoreSavesOnlyWhenTheHistoryChanged) {
    SettingsStore store(dir.path());
    store.load();
    ASSERT_TRUE(store.addHistory(HistoryKind::Address, "http://x.yupoo.com/photos/m/albums/"));
    // With the file removed, its presence afterwards tells whether a call saved.
    QFile::remove(file());
    EXPECT_FALSE(store.addHistory(HistoryKind::Address, "HTTP://X.YUPOO.COM/photos/m/albums/"));
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_TRUE(store.addHistory(HistoryKind::Address, "http://x.yupoo.com/photos/n/albums/"));
    ST_SETTINGS back;
    LoadSettings(back, dir.path());
    // The first address was in the deleted file, so it can only have come back from the store's
    // own memory.
    EXPECT_EQ(HistoryEntries(back, HISTORY_URL).size(), 2);
}

// A link at "soft.dat" is replaced by the settings file; the file it pointed at keeps every byte.
TEST_F(SoftDat, ALinkAtTheFileIsReplacedNotWrittenThrough) {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.path() + "/someone-elses.bin";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Larger than the 19808-byte record, so both an overwrite and a truncation through the
        // link would show in the last check.
        f.write(QByteArray(70000, 'x'));
    }
    ASSERT_TRUE(QFile::link(target, file()));
    ST_SETTINGS rec;
    LoadSettings(rec, dir.path());
    ASSERT_TRUE(SaveSettings(rec, dir.path()));
    EXPECT_FALSE(QFileInfo(file()).isSymLink());
    EXPECT_EQ(QFileInfo(file()).size(), qint64(sizeof(ST_SETTINGS)));
    EXPECT_EQ(ReadFile(target), QByteArray(70000, 'x'));
}

// Two programs on one data folder: a change made by one while the other runs is not undone when the other
// saves (it writes only what it changed).
TEST_F(SoftDat, AnotherProgramsChangeSurvivesOurSave) {
    SettingsStore listing(dir.path()), settingsCommand(dir.path());
    // Both stores load before either one writes, so the listing store holds the old thread count
    // when it saves its history.
    listing.load();
    settingsCommand.load();
    settingsCommand.changeDownloadLimits([](DownloadLimits& l) { l.threads = 9; });
    EXPECT_TRUE(listing.addHistory(HistoryKind::Address, "http://www.yupoo.com/photos/m/albums/"));
    ST_SETTINGS onDisk;
    LoadSettings(onDisk, dir.path());
    EXPECT_EQ(onDisk.downSet[7].nThreads, 9);
    EXPECT_EQ(HistoryEntries(onDisk, HISTORY_URL), QStringList{"http://www.yupoo.com/photos/m/albums/"});
    EXPECT_EQ(listing.downloadLimits().threads, 9); // and the listing program sees it now
}

// The typed values read and write their own bytes of the record: the download slot, nothing else. A change
// through one typed value keeps what another program changed in another field meanwhile, and a stored value
// the typed view cannot name (a name mode of 5, a folder mode of 7) stays as it is unless changed.
TEST_F(SoftDat, TypedValuesChangeOnlyTheirOwnBytes) {
    SettingsStore window(dir.path()), other(dir.path());
    window.load();
    other.load();
    ST_SETTINGS before;
    // Changes the file behind both stores, which have already loaded. The checks below hold only
    // if a store takes up the disk's content before it writes its own change.
    LoadSettings(before, dir.path());
    before.saveSet[YUPOO_SLOT].nNameMode = 5;
    before.saveSet[YUPOO_SLOT].nFolderMode = 7;
    SetFieldText(before.saveSet[3].szPrefix, "other slot");
    ASSERT_TRUE(SaveSettings(before, dir.path()));

    ASSERT_TRUE(other.changeDownloadLimits([](DownloadLimits& l) { l.maxSizeK = 900; }));
    ASSERT_TRUE(window.changeDownloadLimits([](DownloadLimits& l) { l.minSizeK = 20; }));
    ASSERT_TRUE(window.changeNamingRules([](NamingRules& r) { r.prefix = "?2_"; }));
    ASSERT_TRUE(window.setOption(DownloadOption::NameFile, true));
    ASSERT_TRUE(window.toggleOption(DownloadOption::TaobaoMain));
    ASSERT_TRUE(window.toggleOption(DownloadOption::TaobaoDesc)); // the other site's two exclude each other

    ST_SETTINGS after;
    LoadSettings(after, dir.path());
    const ST_SAVESET& set = after.saveSet[YUPOO_SLOT];
    EXPECT_EQ(after.downSet[YUPOO_SLOT].nMinSizeK, 20);
    EXPECT_EQ(after.downSet[YUPOO_SLOT].nMaxSizeK, 900);
    EXPECT_EQ(FieldText(set.szPrefix), "?2_");
    EXPECT_EQ(set.nNameMode, 5);
    EXPECT_EQ(set.nFolderMode, 7);
    // TaobaoMain was switched on first and then cleared by TaobaoDesc, so only the latter appears
    // among the added flags.
    EXPECT_EQ(set.wFlags, before.saveSet[YUPOO_SLOT].wFlags | SSF_NAME_FILE | SSF_TAOBAO_DESC);
    // The rest of the record is byte for byte what it was.
    after.downSet[YUPOO_SLOT] = before.downSet[YUPOO_SLOT];
    after.saveSet[YUPOO_SLOT] = before.saveSet[YUPOO_SLOT];
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);

    const DownloadOptions typed = window.downloadOptions();
    EXPECT_EQ(typed.limits.minSizeK, 20);
    EXPECT_EQ(typed.limits.maxSizeK, 900);
    // The unknown 5 passes through the typed view as it is, which lets a change of the prefix
    // leave it alone.
    EXPECT_EQ(typed.naming.nameMode, static_cast<NameMode>(5));
    EXPECT_FALSE(typed.naming.albumFolders);
    EXPECT_TRUE(typed.has(DownloadOption::NameFile));
    // A stored 0 means album folders are on, so the 7 read as off above. Setting the typed value
    // to true now replaces the 7 with 0.
    ASSERT_TRUE(window.changeNamingRules([](NamingRules& r) { r.albumFolders = true; }));
    LoadSettings(after, dir.path());
    EXPECT_EQ(after.saveSet[YUPOO_SLOT].nFolderMode, 0);
}

} // namespace
