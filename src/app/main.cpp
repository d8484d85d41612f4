// norvale: the desktop program.
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "base/DataDir.h"
#include "base/Utf16.h"
#include "base/Version.h"
#include "core/JobState.h"
#include "net/CookieStore.h"
#include "net/HttpFetch.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the login browser's engine needs it first
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Norvale"));
    QApplication::setApplicationVersion(QStringLiteral(NORVALE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("norvale"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/norvale/norvale.svg")));
    InstallChineseTranslations(app);

    QCommandLineParser args;
    args.setApplicationDescription(U(u"Norvale：批量下载整个相册，每个相册一个文件夹。"));
    args.addHelpOption();
    args.addVersionOption();
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Data folder (settings, cookies). Default: NORVALE_DATA_DIR, else "
                       "$XDG_DATA_HOME/Norvale (~/.local/share/Norvale); made (mode 0700) when missing."),
        QStringLiteral("DIR"));
    const QCommandLineOption fromDesktop(
        QStringLiteral("from-desktop"),
        QStringLiteral("Started from the desktop menu: the first save folder is Documents/Norvale."));
    args.addOption(dataDir);
    args.addOption(fromDesktop);
    args.addPositionalArgument(QStringLiteral("ADDRESS"),
                               QStringLiteral("A member's address for the address box."),
                               QStringLiteral("[ADDRESS]"));
    args.process(app);

    const bool desktop = args.isSet(fromDesktop);
    NetGlobalInit();
    JobState state(ResolveDataDir(args.value(dataDir)));
    const QString cookieFile = state.m_strDataDir + QStringLiteral("cookies.txt");
    CookieStore::Shared().load(cookieFile);
    CookieStore::Shared().setFile(cookieFile);

    MainWindow window(state);
    window.initialise(args.positionalArguments().value(0), desktop);
    Startup startup(window);
    startup.run();
    return app.exec();
}
