// How long until every cover of a large listing shows in the thumbnail grid: the real window, offscreen,
// against the demo site (every album a cover, a set latency per request). Prints one line of figures.
// Usage: norvale-bench-covers [ALBUMS] [LATENCY_MS]
#include "DemoSite.h"
#include "WindowControls.h"
#include "app/GridFiller.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "core/JobState.h"
#include "site/ClassifyAddress.h"
#include "ui/AlbumGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the login browser's engine needs it first
    QApplication app(argc, argv);
    const int albums = argc > 1 ? std::atoi(argv[1]) : 500;
    const int latency = argc > 2 ? std::atoi(argv[2]) : 20;

    DemoOptions o;
    o.albums = albums;
    o.albumsPerPage = 50;
    o.photos = 1;
    o.lockedAlbum = -1;
    o.latencyMs = latency;
    DemoSite site(o);
    if (site.start() <= 0) return 1;
    qputenv("NORVALE_SITE_MAIN_HOST", QByteArray::fromStdString(site.hostPort()));

    QTemporaryDir data;
    JobState state(data.path() + "/");
    MainWindow window(state);
    window.initialise(site.memberListAddress(), false);
    window.startupDone(BuiltInSiteNames());
    const WindowControls ui(window);
    ui.thumbnailBox->setChecked(true);

    QElapsedTimer clock;
    clock.start();
    ui.getAlbumsButton->click();
    AlbumGrid* grid = ui.albumGrid;
    qint64 listed = -1;
    const auto allShown = [&] {
        if (listed < 0 && state.m_nListState.load() == LIST_IDLE && state.m_bStarted.load())
            listed = clock.elapsed();
        if (listed < 0 || window.gridFiller().coversPending() > 0) return false;
        for (int i = 0; i < albums; ++i) {
            const QTableWidgetItem* it = grid->item(i / grid->thumbColumns(), i % grid->thumbColumns());
            if (!it || !it->data(AlbumGrid::kCoverRole).toBool()) return false;
        }
        return true;
    };
    if (!QTest::qWaitFor(allShown, 600000)) {
        std::fprintf(stderr, "not every cover arrived\n");
        return 1;
    }
    const qint64 shown = clock.elapsed();
    std::printf(
        "albums %d, latency %d ms: listing done %.2f s, every cover shown %.2f s, %d cover requests\n",
        albums, latency, listed / 1000.0, shown / 1000.0, site.stats().covers.load());
    return 0;
}
