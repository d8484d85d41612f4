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
#include <QDir>
#include <QIcon>
#include <QStandardPaths>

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
        QStringLiteral("Data folder (settings, cookies). Default: NORVALE_DATA_DIR, "
                       "else the current folder."),
        QStringLiteral("DIR"));
    const QCommandLineOption fromDesktop(
        QStringLiteral("from-desktop"),
        QStringLiteral("Started from the desktop menu: the data folder defaults "
                       "to the user's data location (~/.local/share/Norvale)."));
    args.addOption(dataDir);
    args.addOption(fromDesktop);
    args.addPositionalArgument(QStringLiteral("ADDRESS"),
                               QStringLiteral("A member's address for the address box."),
                               QStringLiteral("[ADDRESS]"));
    args.process(app);

    QString dir = args.value(dataDir);
    const bool desktop = args.isSet(fromDesktop);
    if (dir.isEmpty() && desktop && qEnvironmentVariableIsEmpty("NORVALE_DATA_DIR")) {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
              QStringLiteral("/Norvale");
        QDir().mkpath(dir);
    }
    NetGlobalInit();
    JobState state(ResolveDataDir(dir));
    const QString cookieFile = state.m_strDataDir + QStringLiteral("cookies.txt");
    CookieStore::Shared().load(cookieFile);
    CookieStore::Shared().setFile(cookieFile);

    MainWindow window(state);
    window.initialise(args.positionalArguments().value(0), desktop);
    Startup startup(window);
    startup.run();
    return app.exec();
}
