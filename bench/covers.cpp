// The thumbnail layout of a large listing: the real window, offscreen, against the demo site (every album a
// cover, a set latency per request). Measures when the covers on screen show, when every cover has arrived,
// the longest the GUI thread was kept from its events meanwhile, and the process's peak memory. Prints one
// line of figures.
// Usage: norvale-bench-covers [ALBUMS] [LATENCY_MS] [--store] [--unbounded]
// --unbounded holds every cover decoded (as before covers far off screen were let go), for comparison.
#include "DemoSite.h"
#include "WindowControls.h"
#include "app/GridFiller.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "core/JobRunner.h"
#include "settings/Settings.h"
#include "site/ClassifyAddress.h"
#include "ui/AlbumGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The process's peak resident memory in MB (VmHWM).
double PeakRssMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the login browser's engine needs it first
    QApplication app(argc, argv);
    const int albums = argc > 1 ? std::atoi(argv[1]) : 500;
    const int latency = argc > 2 ? std::atoi(argv[2]) : 20;
    bool store = false, unbounded = false;
    for (int i = 3; i < argc; ++i) {
        store = store || std::strcmp(argv[i], "--store") == 0;
        unbounded = unbounded || std::strcmp(argv[i], "--unbounded") == 0;
    }

    DemoOptions o;
    o.albums = albums;
    o.albumsPerPage = store ? 120 : 50;
    o.photos = 1;
    o.lockedAlbum = -1;
    o.latencyMs = latency;
    if (store) o.layout = DemoLayout::Store;
    DemoSite site(o);
    if (site.start() <= 0) return 1;
    qputenv("NORVALE_SITE_MAIN_HOST", QByteArray::fromStdString(site.hostPort()));
    if (store) qputenv("NORVALE_SITE_ALT_HOST", QByteArray::fromStdString(site.altHost()));

    QTemporaryDir data;
    JobRunner runner;
    SettingsStore settings(data.path() + "/");
    MainWindow window(runner, settings);
    window.initialise(site.memberListAddress(), false);
    window.startupDone(BuiltInSiteNames());
    window.resize(1200, 800);
    window.show();
    const WindowControls ui(window);
    ui.thumbnailBox->setChecked(true);
    if (unbounded) window.gridFiller().setDecodedLimit(albums);

    // The GUI thread's longest absence from its event loop: a timer that should fire every 5 ms.
    QElapsedTimer clock, tick;
    qint64 longestStall = 0;
    QTimer beat;
    beat.setInterval(5);
    QObject::connect(&beat, &QTimer::timeout, [&] { longestStall = std::max(longestStall, tick.restart()); });

    clock.start();
    tick.start();
    beat.start();
    ui.getAlbumsButton->click();
    AlbumGrid* grid = ui.albumGrid;
    qint64 listed = -1, firstScreen = -1;
    const auto onScreenShown = [&] {
        if (grid->rowCount() == 0) return false;
        const int top = std::max(0, grid->rowAt(0));
        int bottom = grid->rowAt(grid->viewport()->height() - 1);
        if (bottom < 0) bottom = grid->rowCount() - 1;
        for (int r = top; r <= bottom; ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (const QTableWidgetItem* it = grid->item(r, c))
                    if (!it->data(AlbumGrid::kCoverRole).toBool()) return false;
        return true;
    };
    const auto allArrived = [&] {
        if (listed < 0 && !window.mode().testFlag(WindowMode::Listing) && AlbumCount(window.albums()) > 0)
            listed = clock.elapsed();
        if (firstScreen < 0 && onScreenShown()) firstScreen = clock.elapsed();
        return listed >= 0 && firstScreen >= 0 && window.gridFiller().coversPending() == 0 &&
               site.stats().covers.load() >= albums;
    };
    if (!QTest::qWaitFor(allArrived, 1200000)) {
        std::fprintf(stderr, "not every cover arrived\n");
        return 1;
    }
    const qint64 all = clock.elapsed();
    beat.stop();
    std::printf(
        "albums %d (%s layout), latency %d ms: listing done %.2f s, covers on screen %.2f s, every cover "
        "%.2f s, %d cover requests, %d held decoded, longest GUI stall %lld ms, peak RSS %.0f MB\n",
        albums, store ? "store" : "classic", latency, listed / 1000.0, firstScreen / 1000.0, all / 1000.0,
        site.stats().covers.load(), window.gridFiller().decodedCovers(), static_cast<long long>(longestStall),
        PeakRssMb());
    return 0;
}
