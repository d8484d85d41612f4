// A pending file gets its name whole or not at all, with nameless files and with hidden temporaries alike.
#include "base/PendingFile.h"
#include "base/FileDescriptor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// An unreadable file and an empty one both give an empty array, so a match with non-empty text
// also proves that the file is there.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Pending : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { AllowNamelessFiles(GetParam()); }
    // The switch outlives the fixture, so it goes back to true whatever the parameter was;
    // otherwise a false would carry over into later tests of the same process.
    void TearDown() override { AllowNamelessFiles(true); }
    // Hidden entries are listed too, so a temporary left behind makes the comparisons fail.
    QStringList entries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir;
};

TEST_P(Pending, TakesItsNameWholeOrLeavesNothing) {
    const QString path = dir.path() + "/p.jpg";
    const QString elsewhere = dir.path() + "/elsewhere";
    enum class At { Nothing, OldFile, Link };
    const struct {
        At at;
        bool kept;
    } cases[] = {{At::Nothing, true},  {At::OldFile, true},  {At::Link, true},
                 {At::Nothing, false}, {At::OldFile, false}, {At::Link, false}};
    for (const auto& c : cases) {
        // Gives each case its own number from 0 to 5: a link with kept true is 2 * 2 + 1 = 5.
        SCOPED_TRACE(int(c.at) * 2 + int(c.kept));
        // Removes a link itself, not its target. Both names must be free, since QFile::link does
        // not overwrite an existing name.
        QFile::remove(path);
        QFile::remove(elsewhere);
        if (c.at == At::OldFile) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        if (c.at == At::Link) {
            QFile f(elsewhere);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("somebody's");
            f.close();
            ASSERT_TRUE(QFile::link(elsewhere, path));
        }
        const QStringList before = entries();
        {
            // The inner scope destroys the holder before the checks, so they also cover what its
            // destructor does after keep or discard.
            PendingFile file;
            ASSERT_TRUE(file.open(path));
            ASSERT_TRUE(WriteAll(file.fd(), "new", 3));
            if (c.kept) {
                ASSERT_TRUE(file.keep());
            } else {
                file.discard();
            }
        }
        if (c.at == At::Link) {
            EXPECT_EQ(Read(elsewhere), "somebody's"); // replaced, never written through
        }
        if (c.kept) {
            EXPECT_EQ(Read(path), "new");
            EXPECT_FALSE(QFileInfo(path).isSymLink());
            // An old file or link already held the name, so replacing it leaves the list
            // unchanged; only the empty folder gains an entry.
            QStringList expected = before;
            if (c.at == At::Nothing) expected = QStringList{"p.jpg"};
            EXPECT_EQ(entries(), expected);
        } else {
            EXPECT_EQ(entries(), before);
            if (c.at == At::OldFile) {
                EXPECT_EQ(Read(path), "old");
            }
        }
    }
}

TEST_P(Pending, AMissingFolderFailsToOpen) {
    PendingFile file;
    EXPECT_FALSE(file.open(dir.path() + "/missing/p.jpg"));
    // After a failed open, keep must report failure as well and create nothing.
    EXPECT_FALSE(file.keep());
    EXPECT_TRUE(entries().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(NamelessAndNamed, Pending, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Nameless" : "HiddenTemporary"; });

} // namespace
