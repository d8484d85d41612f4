// norvale-cli killed at random moments, or writing to a disk that fills up: never a partial picture,
// never a broken settings file, and the next run completes the album.
#include "DemoSiteFixture.h"
#include "settings/Settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <random>

namespace {

class Crash : public DemoSiteFixture {
protected:
    QTemporaryDir& data = dataDir;
    DemoOptions o;
    void SetUp() override {
        o.albums = 2;
        o.photos = 24;
        o.photosPerPage = 50;
        o.pictureBytes = 300 * 1024;
        o.latencyMs = 40;
        o.lockedAlbum = -1;
        startSite(o);
    }
    QProcessEnvironment env() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment(); // the site's hosts
        e.insert("NORVALE_LANG", "en");                                   // the summary is read in English
        return e;
    }
    QStringList downloadArgs() const {
        return {"--data-dir", data.path(),          "download", site->memberListAddress(),
                "--save",     data.path() + "/save"};
    }
    // Every picture file is whole; no temporary file is visible under a picture's name.
    void checkTree() {
        QDirIterator it(data.path() + "/save", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = QFileInfo(path).fileName();
            if (name.endsWith(".jpg") || name.endsWith(".png"))
                EXPECT_EQ(QFileInfo(path).size(), o.pictureBytes) << path.toStdString();
            else
                EXPECT_TRUE(name.startsWith('.') || name.endsWith(".txt")) << path.toStdString();
        }
        EXPECT_EQ(QFileInfo(data.path() + "/soft.dat").size(), 19808);
        SettingsStore store(data.path());
        EXPECT_FALSE(store.load()); // readable, not a first run
        EXPECT_GE(store.downloadLimits().threads, 3);
    }
    int pictures() const {
        int n = 0;
        QDirIterator it(data.path() + "/save", {"*.jpg", "*.png"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++n;
        }
        return n;
    }
    void settings(const QStringList& args) {
        QProcess p;
        p.start(NORVALE_CLI_PATH, QStringList{"--data-dir", data.path(), "settings", "set"} + args);
        ASSERT_TRUE(p.waitForFinished(30000));
    }
};

TEST_F(Crash, KilledAtRandomMomentsLeavesWholeFilesAndResumes) {
    settings({"threads", "3"});
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> when(30, 900);
    for (int kill = 0; kill < 12; ++kill) {
        QProcess p;
        p.setProcessEnvironment(env());
        p.start(NORVALE_CLI_PATH, downloadArgs());
        ASSERT_TRUE(p.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(when(rng)));
        p.kill(); // SIGKILL: no clean-up of any kind
        p.waitForFinished();
        checkTree();
    }
    QProcess last;
    last.setProcessEnvironment(env());
    last.start(NORVALE_CLI_PATH, downloadArgs());
    ASSERT_TRUE(last.waitForFinished(120000));
    EXPECT_EQ(last.exitCode(), 0);
    checkTree();
    EXPECT_EQ(pictures(), 2 * 24);
    // The killed runs' temporaries were cleared when the albums were visited again; a file killed the moment
    // it was made (still empty, not yet locked) waits a minute for its clean-up.
    QDirIterator it(data.path() + "/save", {".norvale-part-*", ".norvale-save-*"}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    EXPECT_FALSE(it.hasNext()) << (it.hasNext() ? it.next().toStdString() : std::string());
    QDirIterator young(data.path() + "/save", {".norvale-new-*"}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (young.hasNext())
        EXPECT_EQ(QFileInfo(young.next()).size(), 0);
}

TEST_F(Crash, ADiskThatFillsUpFailsPicturesWithoutPartialFiles) {
    settings({"threads", "15"}); // every failed picture pauses its worker for a second
    // A file-size limit below one picture: every picture write fails (SIGXFSZ ignored, so write reports it).
    QProcess p;
    p.setProcessEnvironment(env());
    const QString cmd = QString("ulimit -f 100; trap '' XFSZ; exec \"%1\" \"$@\"").arg(NORVALE_CLI_PATH);
    p.start("/bin/bash", QStringList{"-c", cmd, "norvale-cli"} + downloadArgs());
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 3) << err.toStdString(); // failures are not success
    EXPECT_TRUE(err.contains("48 pictures failed")) << err.toStdString();
    EXPECT_EQ(pictures(), 0);
    checkTree();
    // No album is marked complete, so a run with room fetches everything.
    QDirIterator history(data.path() + "/save", {".pic.vrk"}, QDir::Files | QDir::Hidden,
                         QDirIterator::Subdirectories);
    EXPECT_FALSE(history.hasNext());
    EXPECT_GE(site->stats().pictures.load(), 2 * 24);
}

} // namespace
