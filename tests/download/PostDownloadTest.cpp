/*
 * Exercises the steps that work on files already on disk: the history file, naming by content,
 * file times and folder creation. No site or download runs here; a test plants small files in a
 * temporary folder of its own, calls the free functions directly and reads names, bytes and times
 * back. Several of these functions change their argument (a path or a list of names) to match what
 * is now on disk, so the tests check both the argument and the disk.
 */
#include "download/PostDownload.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

class PostDownload : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString folder() const { return tmp.path() + "/"; }
    // Replaces a file of that name. A failed ASSERT leaves only this helper: the test itself runs
    // on.
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(folder() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The marker keeps an absent file apart from an empty one, which reads as no bytes.
    QByteArray read(const QString& name) {
        QFile f(folder() + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(PostDownload, HistoryIsAHiddenUtf16FileWithOneAddress) {
    EXPECT_EQ(ReadHistory(folder()), "");
    const QString first = QString::fromUtf16(u"http://pic.test/相册/1/big.jpg");
    WriteHistory(folder(), first);
    // The raw UTF-16 code units in the machine's byte order, two bytes each, with no byte order
    // mark and no closing zero.
    QByteArray expected(reinterpret_cast<const char*>(first.utf16()), first.size() * 2);
    EXPECT_EQ(read(".pic.vrk"), expected);
    EXPECT_EQ(ReadHistory(folder()), first);
    WriteHistory(folder(), "http://second/");
    EXPECT_EQ(ReadHistory(folder()), "http://second/");

    // Reading stops at the first line feed, so what follows it never becomes part of the address.
    const QString withLf = "http://a/\nrest";
    write(".pic.vrk", QByteArray(reinterpret_cast<const char*>(withLf.utf16()), withLf.size() * 2));
    EXPECT_EQ(ReadHistory(folder()), "http://a/");
}

TEST_F(PostDownload, SignatureTableInItsOrder) {
    struct Case {
        QByteArray head;
        const char* ext;
    } cases[] = {
        {"\xFF\xD8\xFF", ".jpg"},
        {"\x89PNG", ".png"},
        {"GIF89a", ".gif"},
        {"GIX", ".dat"},
        {"BM", ".bmp"},
        {QByteArray("\0\0\x02\0\0", 5), ".tga"},
        {QByteArray("\0\0\x10\0\0", 5), ".tga"},
        {QByteArray("\0\0\x0A\0\0", 5), ".dat"},
        {QByteArray("\0\0\x01\0\x01", 5), ".ico"},
        {QByteArray("\0\0\x02\0\x01", 5), ".cur"},
        {QByteArray("\0\0\x01\0\x02", 5), ".dat"},
        {"MM\0*", ".tiff"},
        {"II*\0", ".tiff"},
        {QByteArray("\0", 1), ".dat"}, // the zero fill is no ".tga"
        {"", ".dat"},
        {"\xFF", ".dat"},
    };
    // Every row starts as "x.dat"; an unknown head is still a success and keeps that name.
    for (const Case& c : cases) {
        write("x.dat", c.head);
        QString path = folder() + "x.dat";
        EXPECT_TRUE(ImageTypeBySignature(path));
        EXPECT_EQ(path, folder() + "x" + c.ext) << c.head.toHex().toStdString();
        EXPECT_EQ(read(QString("x") + c.ext), c.head);
        // The renamed file goes before the next row: ".tga" comes up twice, and the second rename
        // needs the name free.
        QFile::remove(path);
    }
    QString missing = folder() + "none.jpg";
    EXPECT_FALSE(ImageTypeBySignature(missing));
}

TEST_F(PostDownload, FixFormatsRenamesAndUpdatesTheList) {
    write("a.jpg", "\x89PNG....");
    write("b.JPG", "\xFF\xD8\xFF\xE0");
    write("c.gif", "GIF89a");
    write("taken.jpg", "\x89PNG");
    write("taken.png", "another picture"); // must survive
    QStringList names{"a.jpg", "b.JPG", "c.gif", "gone.jpg", "taken.jpg"};
    FixPictureFormats(folder(), names);
    // The list keeps its length and order: "a.jpg" follows its PNG bytes, "b.JPG" only changes
    // case, while a file that is gone and one whose new name is taken stay as listed.
    EXPECT_EQ(names, (QStringList{"a.png", "b.jpg", "c.gif", "gone.jpg", "taken.jpg"}));
    EXPECT_EQ(read("a.png"), "\x89PNG....");
    EXPECT_EQ(read("b.jpg"), "\xFF\xD8\xFF\xE0");
    EXPECT_EQ(read("taken.png"), "another picture");
    EXPECT_EQ(read("taken.jpg"), "\x89PNG");
}

TEST_F(PostDownload, ADotInAFolderNameNeverMovesTheFile) {
    ASSERT_TRUE(QDir(folder()).mkdir("my.pics"));
    write("my.pics/noext", "\x89PNG");
    // The only dot after the temporary folder's path is in "my.pics": cutting the path there would
    // give "my.png", a file outside its folder.
    QString path = folder() + "my.pics/noext";
    EXPECT_TRUE(ImageTypeBySignature(path));
    EXPECT_EQ(path, folder() + "my.pics/noext.png");
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(PostDownload, OrderTimesStepBackOneMinute) {
    write("1.jpg", "a");
    write("2.jpg", "b");
    write("3.jpg", "c");
    const int64_t before = QDateTime::currentSecsSinceEpoch();
    // Picture k, counted from 0, gets the start time less k * 60 seconds: 0, 60 and 120 here, so
    // sorting by newest first gives the list order. The absent name does no harm.
    FixPictureOrder(folder(), {"1.jpg", "2.jpg", "3.jpg", "missing.jpg"});
    const int64_t t1 = QFileInfo(folder() + "1.jpg").lastModified().toSecsSinceEpoch();
    EXPECT_GE(t1, before);
    EXPECT_LE(t1, before + 5);
    EXPECT_EQ(QFileInfo(folder() + "2.jpg").lastModified().toSecsSinceEpoch(), t1 - 60);
    EXPECT_EQ(QFileInfo(folder() + "3.jpg").lastModified().toSecsSinceEpoch(), t1 - 120);
    // The access time is set along with the modification time.
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(folder() + "3.jpg").constData(), &st), 0);
    EXPECT_EQ(st.st_atime, t1 - 120);
}

TEST_F(PostDownload, SetPathTimesOnFoldersAndNotForZero) {
    ASSERT_TRUE(QDir(folder()).mkdir("album"));
    SetPathTimes(folder() + "album", 1000000000, true);
    EXPECT_EQ(QFileInfo(folder() + "album").lastModified().toSecsSinceEpoch(), 1000000000);
    // Zero means no time known: the time set above must stay, not fall back to 1970.
    SetPathTimes(folder() + "album", 0, true);
    EXPECT_EQ(QFileInfo(folder() + "album").lastModified().toSecsSinceEpoch(), 1000000000);
    SetPathTimes(folder() + "nothing", 5, false); // silently nothing
}

TEST_F(PostDownload, CreateFolderPathLevelByLevel) {
    // The path is trimmed and given its closing slash in place, so the caller can append a file
    // name to it.
    QString abs = "  " + folder() + "a/b/c  ";
    std::vector<QString> reported;
    auto report = [&](const QString& level) { reported.push_back(level); };
    EXPECT_TRUE(CreateFolderPath(abs, report));
    EXPECT_EQ(abs, folder() + "a/b/c/");
    EXPECT_TRUE(QFileInfo(folder() + "a/b/c").isDir());
    EXPECT_TRUE(CreateFolderPath(abs, report)); // existing levels are fine

    // The working directory belongs to the whole process, so it is put back before the test goes
    // on.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(folder());
    QString rel = "x/y";
    EXPECT_TRUE(CreateFolderPath(rel, report));
    EXPECT_EQ(rel, "x/y/");
    EXPECT_TRUE(QFileInfo(folder() + "x/y").isDir());
    QDir::setCurrent(cwd);

    write("file", "not a folder");
    QString blocked = folder() + "file/sub/deeper";
    EXPECT_FALSE(CreateFolderPath(blocked, report));
    // One report in all: the successful calls above gave none, and after "file/sub" fails the
    // deeper level is not tried.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], folder() + "file/sub"); // the first level that failed

    ASSERT_TRUE(QDir(folder()).mkdir("locked"));
    ::chmod(QFile::encodeName(folder() + "locked").constData(), 0500);
    QString denied = folder() + "locked/inner";
    // The result is held until the folder's mode is restored, so no check runs while it is still
    // locked.
    const bool made = CreateFolderPath(denied, report);
    ::chmod(QFile::encodeName(folder() + "locked").constData(), 0700);
    if (::geteuid() != 0) { // root writes anywhere
        EXPECT_FALSE(made);
        EXPECT_EQ(reported.back(), folder() + "locked/inner");
    }
}

} // namespace
