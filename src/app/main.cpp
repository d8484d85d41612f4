// norvale: the desktop program.
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "base/Config.h"
#include "base/DataDir.h"
#include "base/UiLanguage.h"
#include "base/Version.h"
#include "core/JobState.h"
#include "net/CookieStore.h"
#include "net/HttpFetch.h"
#include "net/TrustedAuthorities.h"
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
    // Authorities the user trusts besides the system's; a file that cannot be used is said, never ignored
    // quietly, and the system's store alone is used.
    if (const QString bundle = Config::Value("NORVALE_CA_BUNDLE", QString()); !bundle.isEmpty()) {
        QString why;
        if (!AddTrustedAuthorities(bundle, &why))
            qWarning().noquote()
                << QCoreApplication::translate("main", "NORVALE_CA_BUNDLE %1 无法使用：%2").arg(bundle, why);
    }
    const QString data = ResolveDataDir(args.value(dataDir));
    JobState state;
    SettingsStore settings(data);
    const QString cookieFile = data + QStringLiteral("cookies.txt");
    CookieStore::Shared().load(cookieFile);
    CookieStore::Shared().setFile(cookieFile);

    MainWindow window(state, settings);
    window.initialise(args.positionalArguments().value(0), desktop);
    Startup startup(window);
    startup.run();
    return app.exec();
}
