// norvale-cli: the window's jobs without a window.
//   norvale-cli [--data-dir DIR] list ADDRESS
#include "cli/CliHost.h"
#include "core/CoreState.h"
#include "core/DataDir.h"
#include "listing/AlbumList.h"
#include "listing/ListJob.h"
#include "net/CookieStore.h"
#include "net/URLSource2.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

static int Usage() {
    std::fprintf(stderr, "usage: norvale-cli [--data-dir DIR] list ADDRESS\n");
    return 2;
}

static int RunList(CoreState& state, CliHost& host) {
    OnGetAlbumsButton(state, host);
    if (state.listThread.joinable()) state.listThread.join();
    return AlbumCount(state.m_pAlbumList) > 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    NetGlobalInit();
    QStringList args = app.arguments().mid(1);
    QString dataDirArg;
    if (args.size() >= 2 && args[0] == QLatin1String("--data-dir")) {
        dataDirArg = args[1];
        args = args.mid(2);
    }
    if (args.isEmpty()) return Usage();
    const QString command = args.takeFirst();
    if (command != QLatin1String("list") || args.size() != 1) return Usage();

    CoreState state(ResolveDataDir(dataDirArg));
    state.settings.load();
    const QString cookieFile = state.m_strDataDir + QStringLiteral("cookies.txt");
    CookieStore::Shared().load(cookieFile);
    CookieStore::Shared().setFile(cookieFile);
    state.m_bStarted = 1;

    CliHost host(state);
    host.address = args[0];
    return RunList(state, host);
}
