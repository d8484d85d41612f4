// Whole files or none: the rename that replaces a file, never writing through what stands at its name.
#include "base/AtomicFile.h"
#include "base/FileDescriptor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(AtomicFile, ReplacesTheFileAndLeavesNoTemporary) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/f.dat";
    ASSERT_TRUE(WriteFileAtomically(path, "old content", 0600, false));
    ASSERT_TRUE(WriteFileAtomically(path, "new", 0600, false));
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.dat"});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A link at the file's name is replaced by the file; what it pointed at keeps its bytes.
TEST(AtomicFile, ALinkIsReplacedNotWrittenThrough) {
    QTemporaryDir dir;
    const QString target = dir.path() + "/elsewhere.txt";
    const QString path = dir.path() + "/f.dat";
    ASSERT_TRUE(WriteFileAtomically(target, "somebody's data", 0644, false));
    ASSERT_TRUE(QFile::link(target, path));
    ASSERT_TRUE(WriteFileAtomically(path, "settings", 0600, false));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(Read(path), "settings");
    EXPECT_EQ(Read(target), "somebody's data");
}

TEST(AtomicFile, AFolderThatIsNotThereFailsAndMakesNothing) {
    QTemporaryDir dir;
    EXPECT_FALSE(WriteFileAtomically(dir.path() + "/missing/f.dat", "x", 0600, false));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST(FileDescriptor, WriteAllWritesEveryByteAndTheHolderCloses) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path() + "/w.bin");
    const QByteArray bytes(3 << 20, 'x'); // more than one write takes on a pipe-sized buffer
    int raw = -1;
    {
        UniqueFd fd(::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        ASSERT_TRUE(fd.valid());
        raw = fd.get();
        EXPECT_TRUE(WriteAll(fd.get(), bytes.constData(), size_t(bytes.size())));
    }
    EXPECT_EQ(::fcntl(raw, F_GETFD), -1); // closed when the holder went
    EXPECT_EQ(Read(QFile::decodeName(path)).size(), bytes.size());
    EXPECT_FALSE(WriteAll(-1, "x", 1));
}

} // namespace
