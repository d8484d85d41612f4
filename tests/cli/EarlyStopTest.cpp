// Before any job runs: a signal ends the program at once, album numbers cannot run away, and a long cookie
// import writes the store once.
#include "CliFixture.h"

#include <QFile>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A cookie file that never ends (a pipe whose writer stays) holds the program before its job; one signal
// still ends it.
TEST_F(Cli, ASignalEndsTheProgramBeforeItsJobStarts) {
    const QString fifo = data.path() + "/cookies.fifo";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const int signal : {SIGINT, SIGTERM}) {
        QProcess p;
        p.setProcessEnvironment(env(site->hostPort()));
        p.start(NORVALE_CLI_PATH,
                {"--data-dir", data.path(), "--cookies", fifo, "list", site->memberListAddress()});
        ASSERT_TRUE(p.waitForStarted());
        // Opening the pipe for writing succeeds once the program reads it: it is past its start.
        int writer = -1;
        for (int i = 0; i < 200 && writer < 0; ++i) {
            writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer < 0) QThread::msleep(50);
        }
        ASSERT_GE(writer, 0);
        const char line[] = "127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tabc\n";
        ASSERT_EQ(::write(writer, line, sizeof line - 1), ssize_t(sizeof line - 1));
        ::kill(static_cast<pid_t>(p.processId()), signal);
        EXPECT_TRUE(p.waitForFinished(30000)) << signal;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(p.exitCode(), 1) << signal;
        ::close(writer);
        if (p.state() != QProcess::NotRunning) p.kill(), p.waitForFinished();
    }
    EXPECT_EQ(site->stats().listPages.load(), 0);
}

// A cookie file that is a pipe is read to its end, however late its lines come.
TEST_F(Cli, ACookiePipeIsReadToItsEnd) {
    QProcess p;
    p.setProcessEnvironment(env(site->hostPort()));
    p.start(NORVALE_CLI_PATH,
            {"--data-dir", data.path(), "--cookies", "/dev/stdin", "list", site->memberListAddress()});
    ASSERT_TRUE(p.waitForStarted());
    QThread::msleep(300); // the program is waiting for the first line
    p.write("127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tabc\n");
    p.waitForBytesWritten();
    QThread::msleep(100);
    p.write("127.0.0.1\tFALSE\t/\tFALSE\t0\tother\tdef\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("2 cookies imported"));
}

// The largest numbers a list can hold select nothing past the listing and end at once.
TEST_F(Cli, AlbumNumbersAtTheEndOfTheRange) {
    const QString save = data.path() + "/p";
    const CliRun alone =
        cli({"download", site->memberListAddress(), "--save", save, "--albums", "2147483647"});
    EXPECT_EQ(alone.status, 1);
    EXPECT_TRUE(alone.err.contains("album 2147483647 is not in the list (3 albums)"))
        << alone.err.toStdString();
    const CliRun range = cli({"download", site->memberListAddress(), "--save", save, "--albums",
                              "1-2147483647,2147483647", "--no"});
    EXPECT_EQ(range.status, 4) << range.err.toStdString(); // every album, the protected one left out
    EXPECT_EQ(range.out.count('\n'), 3);
    EXPECT_EQ(site->stats().pictures.load(), 6);
}

// A browser export of many cookies is read in one go: the store's file is written once.
TEST_F(Cli, ALongCookieImportWritesTheStoreOnce) {
    QFile file(data.path() + "/export.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 2000; ++i)
        file.write("host" + QByteArray::number(i % 50) + ".test\tFALSE\t/\tFALSE\t0\tc" +
                   QByteArray::number(i) + "\tv\n");
    file.close();
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // A save gives the file its name once: a link where there was none, a rename over an older one.
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(data.path()).constData(), IN_MOVED_TO | IN_CREATE),
              0);

    const CliRun r = cli({"--cookies", file.fileName(), "list", site->memberListAddress()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("2000 cookies imported")) << r.err.toStdString();
    int writes = 0;
    alignas(inotify_event) char buffer[16384];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            if (e->len > 0 && QByteArray(e->name) == "cookies.txt") ++writes;
            p += sizeof(inotify_event) + e->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(writes, 1);
}

} // namespace
