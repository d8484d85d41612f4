// norvale-cli: the window's jobs without a window.
#include "base/DataDir.h"
#include "base/UiLanguage.h"
#include "cli/CliJobHost.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/CookieImport.h"
#include "cli/ExitStatus.h"
#include "cli/JobCommands.h"
#include "cli/SettingsCommand.h"
#include "cli/StopSignals.h"
#include "cli/StorePassword.h"
#include "cli/Terminal.h"
#include "core/JobState.h"
#include "net/CookieStore.h"
#include "net/HttpFetch.h"

#include <QCoreApplication>

namespace {

// A job may run only while its state is attached; detached before the state goes.
struct AttachedJobs {
    AttachedJobs(JobState& state, bool quiet) { StopSignals::Attach(&state, quiet); }
    ~AttachedJobs() { StopSignals::Attach(nullptr, true); }
};

} // namespace

int main(int argc, char** argv) {
    // Before anything else, so that no signal finds a thread that ignores it.
    StopSignals::Start();

    QCoreApplication app(argc, argv);
    InstallUiTranslations(app, ChosenUiLanguage());
    QStringList args = app.arguments().mid(1);
    QString storePassword; // taken out first, so that it is never part of a shown line
    if (!TakeStorePassword(args, argc, argv, storePassword)) {
        ErrorLine(CliText::UsageError(CliText::OptionNeedsValue(QStringLiteral("--store-password"))));
        return kExitUsage;
    }
    const CommandLine command = ParseCommandLine(args);
    using Command = CommandLine::Command;
    if (!command.problem.isEmpty()) {
        ErrorLine(CliText::UsageError(command.problem));
        return kExitUsage;
    }
    if (command.command == Command::Help) {
        OutputText(CliText::Help());
        return kExitDone;
    }
    if (command.command == Command::Version) {
        OutputText(CliText::Version());
        return kExitDone;
    }

    NetGlobalInit();
    JobState state(ResolveDataDir(command.dataDir));
    state.settings.load();
    state.m_nListType = 7;
    if (command.command == Command::Settings)
        return RunSettingsCommand(state.settings, state.m_nListType.load(), command.settingsArgs);

    const QString cookieFile = state.m_strDataDir + QStringLiteral("cookies.txt");
    CookieStore::Shared().load(cookieFile);
    CookieStore::Shared().setFile(cookieFile);
    if (!command.cookieFile.isEmpty()) {
        const int taken = ImportCookieFile(command.cookieFile);
        if (taken < 0) {
            ErrorLine(CliText::CookieFileUnreadable(command.cookieFile));
            return kExitUsage;
        }
        if (!command.quiet) ErrorLine(CliText::CookiesImported(taken));
    }
    state.m_bStarted = 1;

    CliJobHost host(state);
    host.address = command.address;
    host.savePath = command.savePath;
    host.answerYes = command.answerYes;
    host.storePassword = storePassword;
    host.quiet = command.quiet;
    host.json = command.json;
    host.terminal = ErrorIsTerminal();
    AttachedJobs attached(state, command.quiet);
    if (command.command == Command::List) return RunList(state, host);
    return RunDownload(state, host, command);
}
