// Which folder is the data folder: the command line, then the environment, then the desktop's data folder;
// one that is missing is made for the user alone.
#include "base/DataDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Points XDG_DATA_HOME into a temporary folder for each test, so that the default case makes its
// folders there and not in the user's real data folder.
class DataDir : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    // Read while the fixture is being built, which is before SetUp() overwrites the variable.
    QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    void SetUp() override {
        qunsetenv("NORVALE_DATA_DIR");
        qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.path() + "/xdg"));
    }
    void TearDown() override {
        qunsetenv("NORVALE_DATA_DIR");
        // A null value means the variable was not set at all. It is then removed again, since
        // putting back an empty value would leave it set for later tests.
        if (savedXdg.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedXdg);
    }
    static QFile::Permissions Mode(const QString& dir) {
        // Qt reports the owner's rights as separate flags besides the user's. The mask drops them,
        // so that a folder of mode 0700 compares equal to kUserOnly.
        return QFileInfo(dir).permissions() &
               (QFile::ReadUser | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::WriteGroup |
                QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    }
    static constexpr QFile::Permissions kUserOnly = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
};

TEST_F(DataDir, CommandLineThenEnvironmentThenTheDesktopsDataFolder) {
    qputenv("NORVALE_DATA_DIR", QFile::encodeName(tmp.path() + "/from-env"));
    // The environment variable is still set here, so this shows that the argument wins over it.
    EXPECT_EQ(ResolveDataDir(tmp.path() + "/from-args"), tmp.path() + "/from-args/");
    EXPECT_EQ(ResolveDataDir(""), tmp.path() + "/from-env/");
    qunsetenv("NORVALE_DATA_DIR");
    EXPECT_EQ(ResolveDataDir(""), tmp.path() + "/xdg/Norvale/");
    // Never the current folder, where the pictures may go.
    EXPECT_NE(ResolveDataDir(""), QDir::currentPath() + "/");
    // The current folder belongs to the whole process, so it is put back after the check.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    EXPECT_EQ(ResolveDataDir("relative"), tmp.path() + "/relative/"); // always absolute
    QDir::setCurrent(before);
}

TEST_F(DataDir, AMissingFolderIsMadeForTheUserAlone) {
    struct Case {
        const char* what;
        QString arg;       // --data-dir
        QString expected;  // the folder that must now exist
        QString madeAbove; // a missing folder above it, made the same way (or empty)
    };
    // Each row has folders of its own, so none finds its folder already made by an earlier row.
    // The empty argument reaches the XDG folder because SetUp() cleared NORVALE_DATA_DIR.
    const Case cases[] = {
        {"the default", "", tmp.path() + "/xdg/Norvale", tmp.path() + "/xdg"},
        {"--data-dir", tmp.path() + "/given", tmp.path() + "/given", ""},
        {"--data-dir, two levels", tmp.path() + "/a/b", tmp.path() + "/a/b", tmp.path() + "/a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveDataDir(c.arg), c.expected + "/") << c.what;
        EXPECT_TRUE(QFileInfo(c.expected).isDir()) << c.what;
        EXPECT_EQ(Mode(c.expected), kUserOnly) << c.what;
        if (!c.madeAbove.isEmpty()) {
            EXPECT_EQ(Mode(c.madeAbove), kUserOnly) << c.what;
        }
    }
}

TEST_F(DataDir, AFolderThereAlreadyKeepsItsMode) {
    const QString shared = tmp.path() + "/shared";
    ASSERT_TRUE(QDir().mkdir(shared));
    // Mode 0750 differs from the 0700 given to new folders, so a mode reset by ResolveDataDir()
    // would be noticed.
    const QFile::Permissions open = kUserOnly | QFile::ReadGroup | QFile::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(shared, open));
    EXPECT_EQ(ResolveDataDir(shared), shared + "/");
    EXPECT_EQ(Mode(shared), open);
}

} // namespace
