// norvale-cli: the window's jobs without a window.
#include "base/DataDir.h"
#include "cli/AlbumSelection.h"
#include "cli/CliJobHost.h"
#include "cli/CookieImport.h"
#include "cli/ProgressLine.h"
#include "cli/SettingsCommand.h"
#include "cli/StorePassword.h"
#include "core/AlbumList.h"
#include "core/JobState.h"
#include "download/DownloadJob.h"
#include "download/DownloadJobState.h"
#include "listing/ListJob.h"
#include "net/CookieStore.h"
#include "net/HttpFetch.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

// Exit statuses of download besides 0 (ran to its end) and 2 (usage).
constexpr int kExitEndedEarly = 1;
constexpr int kExitPicturesFailed = 3;
constexpr int kExitListCutShort = 5;

const char* const kUsage =
    "usage: norvale-cli [--data-dir DIR] [--cookies FILE] list ADDRESS [--store-password TEXT]\n"
    "       norvale-cli [--data-dir DIR] [--cookies FILE] download ADDRESS --save DIR [--albums LIST]\n"
    "                   [--yes|--no] [--verbose] [--store-password TEXT]\n"
    "       norvale-cli [--data-dir DIR] settings [set KEY VALUE]\n"
    "       norvale-cli --help\n"
    "download exits 0 when every picture arrived, 1 when the job ended early (no album, bad save path,\n"
    "stopped), 2 on a usage error, 3 when some pictures failed (--verbose lists them), 5 when a list page\n"
    "could not be read after others were (the albums found were used; list exits 5 too).\n"
    "--cookies FILE adds the cookies of a Netscape cookies.txt to the data folder's cookie store first.\n"
    "--store-password TEXT (or NORVALE_STORE_PASSWORD) opens a store that locks its home page.\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int RunList(JobState& state, CliJobHost& host) {
    StartOrStopListJob(state, host);
    state.waitForJobs();
    if (AlbumCount(state.m_pAlbumList) == 0) return kExitEndedEarly;
    return state.listFailure().isEmpty() ? 0 : kExitListCutShort;
}

// Ctrl-C presses the stop button of whatever job runs; a second one quits at once.
void WatchInterrupts(JobState& state, sigset_t set) {
    std::thread([&state, set] {
        int presses = 0;
        for (;;) {
            int sig = 0;
            if (sigwait(&set, &sig) != 0) return;
            if (++presses > 1) _exit(130);
            std::fprintf(stderr, "\nstopping (Ctrl-C again quits at once)\n");
            state.requestStop();
        }
    }).detach();
}

int RunDownload(JobState& state, CliJobHost& host, const QString& albums, bool verbose) {
    DownloadJobState job(state, host);
    host.printRows = true;
    const int listed = RunList(state, host);
    if (listed == kExitEndedEarly || state.m_nListState.load() != LIST_IDLE) return kExitEndedEarly;
    host.selectAll = albums.isEmpty();
    if (!host.selectAll) {
        QList<int> numbers;
        ParseAlbumNumbers(albums, numbers);
        const int count = AlbumCount(state.m_pAlbumList);
        for (int n : numbers) {
            if (n > count)
                std::fprintf(stderr, "album %d is not in the list (%d albums)\n", n, count);
            else
                host.selection.append(n - 1);
        }
        if (host.selection.isEmpty()) return kExitEndedEarly;
    }
    const int64_t bytesBefore = NetBytesReceived();
    const auto started = std::chrono::steady_clock::now();
    {
        ProgressLine progress(host);
        StartOrStopDownloadJob(job);
        state.waitForJobs();
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double mb = double(NetBytesReceived() - bytesBefore) / (1024.0 * 1024.0);
    std::fprintf(stderr, "received %.1f MB in %.2f s; download phase %.3f s\n", mb, secs,
                 host.downloadPhaseSeconds());
    const QStringList failed = state.failedPictures();
    if (!failed.isEmpty()) {
        std::fprintf(stderr, "%lld pictures failed%s\n", static_cast<long long>(failed.size()),
                     verbose ? ":" : " (--verbose lists them)");
        if (verbose)
            for (const QString& f : failed)
                std::fprintf(stderr, "  %s\n", Printable(f).toUtf8().constData());
    }
    if (const int videos = state.skippedVideos.load(); videos > 0)
        std::fprintf(stderr, "%d videos skipped (only pictures are downloaded)\n", videos);
    if (state.downOutcome.load() != DownOutcome::Completed) return kExitEndedEarly;
    if (!failed.isEmpty()) return kExitPicturesFailed;
    return listed;
}

} // namespace

int main(int argc, char** argv) {
    // Signals go to the watcher thread only: block them before any thread starts.
    sigset_t interrupts;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &interrupts, nullptr);

    QCoreApplication app(argc, argv);
    NetGlobalInit();
    QStringList args = app.arguments().mid(1);
    QString dataDirArg, cookiesArg;
    while (args.size() >= 2 &&
           (args[0] == QLatin1String("--data-dir") || args[0] == QLatin1String("--cookies"))) {
        (args[0] == QLatin1String("--data-dir") ? dataDirArg : cookiesArg) = args[1];
        args = args.mid(2);
    }
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    QString storePassword;
    if (!TakeStorePassword(args, argc, argv, storePassword)) return Usage();
    if (args.isEmpty()) return Usage();
    const QString command = args.takeFirst();

    QString address, savePath, albums;
    bool yes = false, verbose = false;
    if (command == QLatin1String("list")) {
        if (args.size() != 1) return Usage();
        address = args[0];
    } else if (command == QLatin1String("download")) {
        for (qsizetype i = 0; i < args.size(); ++i) {
            const QString& a = args[i];
            if (a == QLatin1String("--save") && i + 1 < args.size())
                savePath = args[++i];
            else if (a == QLatin1String("--albums") && i + 1 < args.size())
                albums = args[++i];
            else if (a == QLatin1String("--yes"))
                yes = true;
            else if (a == QLatin1String("--no"))
                yes = false;
            else if (a == QLatin1String("--verbose"))
                verbose = true;
            else if (address.isEmpty() && !a.startsWith(QLatin1String("--")))
                address = a;
            else
                return Usage();
        }
        QList<int> check;
        if (address.isEmpty() || savePath.isEmpty() ||
            (!albums.isEmpty() && !ParseAlbumNumbers(albums, check)))
            return Usage();
    } else if (command != QLatin1String("settings")) {
        return Usage();
    }

    JobState state(ResolveDataDir(dataDirArg));
    state.settings.load();
    state.m_nListType = 7;
    if (command == QLatin1String("settings")) {
        const int status = RunSettingsCommand(state.settings, state.m_nListType.load(), args);
        return status == 2 && (args.size() != 3 || args[0] != QLatin1String("set")) ? Usage() : status;
    }

    const QString cookieFile = state.m_strDataDir + QStringLiteral("cookies.txt");
    CookieStore::Shared().load(cookieFile);
    CookieStore::Shared().setFile(cookieFile);
    if (!cookiesArg.isEmpty()) {
        const int taken = ImportCookieFile(cookiesArg);
        if (taken < 0) {
            std::fprintf(stderr, "cannot read the cookie file %s\n", cookiesArg.toUtf8().constData());
            return 2;
        }
        std::fprintf(stderr, "%d cookies imported\n", taken);
    }
    state.m_bStarted = 1;

    CliJobHost host(state);
    host.address = address;
    host.savePath = savePath;
    host.answerYes = yes;
    host.storePassword = storePassword;
    host.quietCounts = ::isatty(STDERR_FILENO);
    WatchInterrupts(state, interrupts);
    if (command == QLatin1String("list")) return RunList(state, host);
    return RunDownload(state, host, albums, verbose);
}
