// Without --data-dir the settings go to the desktop's data folder, never into the folder the command runs in;
// a data folder named but missing is made.
#include "CliFixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr QFile::Permissions kUserOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

TEST_F(Cli, TheDataFolderIsTheDesktopsUnlessNamed) {
    const QString xdg = data.path() + "/xdg";
    const QString work = data.path() + "/work";
    ASSERT_TRUE(QDir().mkpath(work));
    extraEnv.insert("XDG_DATA_HOME", xdg);
    const CliRun listed = run({"list", site->memberListAddress()}, work);
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_TRUE(QDir(work).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << QDir(work)
               .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
               .join(' ')
               .toStdString();
    EXPECT_TRUE(QFileInfo::exists(xdg + "/Norvale/soft.dat"));
    EXPECT_EQ(QFileInfo(xdg + "/Norvale").permissions(), kUserOnly);

    // The environment's folder and a named one are made the same way when missing.
    extraEnv.insert("NORVALE_DATA_DIR", data.path() + "/from-env");
    EXPECT_EQ(run({"settings", "set", "threads", "9"}, work).status, 0);
    EXPECT_EQ(QFileInfo(data.path() + "/from-env").permissions(), kUserOnly);
    const QString named = data.path() + "/named/deeper";
    EXPECT_EQ(run({"--data-dir", named, "settings", "set", "threads", "9"}, work).status, 0);
    EXPECT_EQ(QFileInfo(named).permissions(), kUserOnly);
    EXPECT_TRUE(run({"--data-dir", named, "settings"}, work).out.contains("threads\t9\n"));
}

} // namespace
