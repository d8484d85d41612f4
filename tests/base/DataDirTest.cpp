// Which folder is the data folder: the command line, then the environment, then the current folder.
#include "base/DataDir.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

TEST(DataDir, CommandLineThenEnvironmentThenCurrentFolder) {
    qputenv("NORVALE_DATA_DIR", "/tmp/from-env");
    EXPECT_EQ(ResolveDataDir("/tmp/from-args"), "/tmp/from-args/");
    EXPECT_EQ(ResolveDataDir(""), "/tmp/from-env/");
    qunsetenv("NORVALE_DATA_DIR");
    EXPECT_EQ(ResolveDataDir(""), QDir::currentPath() + "/");
    EXPECT_EQ(ResolveDataDir("relative"), QDir::currentPath() + "/relative/"); // always absolute
}

} // namespace
