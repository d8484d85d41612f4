// norvale-cli on a terminal (a pseudo-terminal here) and in a pipe: on the terminal a download's stage lines
// are folded into the one progress line, which names the album being read; in a pipe they stay lines of
// their own, as scripts read them.
#include "CliFixture.h"

#include <QByteArray>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

class CliTerminal : public Cli {
protected:
    void configure(DemoOptions& o) override {
        o.latencyMs = 300; // long enough for the progress line to be drawn
    }
    // Runs with standard input and standard error on a pseudo-terminal; returns what the terminal got.
    QByteArray onTerminal(const QStringList& args, int& status) {
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master, 0);
        EXPECT_EQ(grantpt(master), 0);
        EXPECT_EQ(unlockpt(master), 0);
        const QString slave = QString::fromLocal8Bit(ptsname(master));
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        QProcess p;
        p.setProcessEnvironment(env(site->hostPort()));
        p.setStandardInputFile(slave);
        p.setStandardErrorFile(slave);
        p.start(NORVALE_CLI_PATH, QStringList{"--data-dir", data.path()} + args);
        QByteArray got;
        const auto drain = [&] {
            char buffer[4096];
            for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
                got.append(buffer, n);
        };
        while (!p.waitForFinished(50))
            drain();
        drain();
        close(master);
        status = p.exitCode();
        return got;
    }
};

TEST_F(CliTerminal, StageLinesFoldIntoTheProgressLineOnATerminalOnly) {
    const QString address = site->memberListAddress();
    int status = -1;
    const QByteArray terminal =
        onTerminal({"download", address, "--save", data.path() + "/t", "--albums", "1-2"}, status);
    EXPECT_EQ(status, 0) << terminal.toStdString();
    EXPECT_FALSE(terminal.contains("Downloading album 1/2\r\n")) << terminal.toStdString();
    EXPECT_TRUE(terminal.contains("\r\033[Kalbum ")) << terminal.toStdString();
    EXPECT_TRUE(terminal.contains("Download finished")) << terminal.toStdString();

    const CliRun piped = cli({"download", address, "--save", data.path() + "/p", "--albums", "1-2"});
    EXPECT_EQ(piped.status, 0) << piped.err.toStdString();
    EXPECT_TRUE(piped.err.contains("Downloading album 1/2\n")) << piped.err.toStdString();
    EXPECT_FALSE(piped.err.contains("\033[K"));
    // The summary counts albums as well as pictures.
    EXPECT_TRUE(piped.err.contains("; albums: 2 complete\n")) << piped.err.toStdString();
}

} // namespace
