// norvale: the desktop program.
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "app/TransportStart.h"
#include "base/DataDir.h"
#include "base/UiLanguage.h"
#include "base/Version.h"
#include "core/JobRunner.h"
#include "net/HttpFetch.h"
#include "net/TransfersPerHost.h"
#include "settings/Settings.h"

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
    InstallUiTranslations(app, ChosenUiLanguage());

    QCommandLineParser args;
    args.setApplicationDescription(
        QCoreApplication::translate("main", "Norvale：批量下载整个相册，每个相册一个文件夹。"));
    args.addHelpOption();
    args.addVersionOption();
    // In the interface's language, like Qt's own words of the help (translated above).
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QCoreApplication::translate("main", "数据文件夹（设置、Cookie）。默认为 NORVALE_DATA_DIR，否则为 "
                                            "$XDG_DATA_HOME/Norvale（~/.local/share/Norvale）；不存在时创建，"
                                            "只有本用户可读写（0700）。"),
        QStringLiteral("DIR"));
    const QCommandLineOption fromDesktop(
        QStringLiteral("from-desktop"),
        QCoreApplication::translate("main", "从桌面菜单启动：首个保存文件夹为文档文件夹下的 Norvale/。"));
    args.addOption(dataDir);
    args.addOption(fromDesktop);
    args.addPositionalArgument(QStringLiteral("ADDRESS"),
                               QCoreApplication::translate("main", "填入相册地址框的会员或店铺地址。"),
                               QStringLiteral("[ADDRESS]"));
    args.process(app);

    const bool desktop = args.isSet(fromDesktop);
    NetGlobalInit();
    const QString data = ResolveDataDir(args.value(dataDir));
    // The transport of every request, read once; what cannot be used is said once the window shows, and
    // left out meanwhile.
    const QStringList problems = StartTransport(data);
    JobRunner runner;
    SettingsStore settings(data);

    MainWindow window(runner, settings);
    // Not the last-window rule: a box or a side window still shown must not keep a closed program running.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(
        &window, &MainWindow::closed, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    window.initialise(args.positionalArguments().value(0), desktop);
    SetTransfersPerHost(settings.downloadLimits().threads); // a listing's requests too
    Startup startup(window);
    QObject::connect(&startup, &Startup::windowShown, &window, [&window, problems] {
        for (const QString& problem : problems)
            window.showProblem(problem);
    });
    startup.run();
    return app.exec();
}
