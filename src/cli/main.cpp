// norvale-cli: the window's jobs without a window.
#include "base/Config.h"
#include "base/DataDir.h"
#include "base/UiLanguage.h"
#include "cli/CliJobEvents.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/CookieImport.h"
#include "cli/ExitStatus.h"
#include "cli/FollowCommand.h"
#include "cli/JobCommands.h"
#include "cli/SettingsCommand.h"
#include "cli/StopSignals.h"
#include "cli/StorePassword.h"
#include "cli/SyncCommand.h"
#include "cli/Terminal.h"
#include "cli/VerifyCommand.h"
#include "core/JobRunner.h"
#include "net/HttpFetch.h"
#include "net/RateLimit.h"
#include "net/TransfersPerHost.h"
#include "net/TransportSetup.h"
#include "settings/Settings.h"
#include "settings/TransportSettings.h"
#include "site/StoreAddress.h"

#include <QCoreApplication>

namespace {

// A signal stops the runner's jobs only while it is attached; detached before the runner goes.
struct AttachedJobs {
    AttachedJobs(JobRunner& runner, bool quiet) { StopSignals::Attach(&runner, quiet); }
    ~AttachedJobs() { StopSignals::Attach(nullptr, true); }
};

// A transport value that cannot be used, in the command line's words.
QString ProblemText(const TransportProblem& p) {
    using What = TransportProblem::What;
    using Source = TransportValue::Source;
    switch (p.what) {
    case What::Authorities:
        return CliText::CaFileUnusable(p.value.text, p.why);
    case What::Proxy:
        return p.value.source == Source::Environment ? CliText::BadProxyVariable(p.why)
               : p.value.source == Source::Option    ? CliText::BadProxy(p.why)
                                                     : CliText::StoredProxyUnusable(p.why);
    case What::Rate:
        return p.value.source == Source::Option ? CliText::BadRate(p.value.text)
                                                : CliText::StoredRateUnreadable(p.value.text);
    case What::Streams:
        return CliText::StoredStreamsUnreadable(p.value.text);
    case What::Cookies:
        break;
    }
    return CliText::CookieStoreUnreadable(p.value.text);
}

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
    const QString dataDir = ResolveDataDir(command.dataDir);
    SettingsStore settings(dataDir);
    settings.load();
    SetTransfersPerHost(settings.downloadLimits().threads); // a listing's requests too
    if (command.command == Command::Settings) return RunSettingsCommand(settings, command.settingsArgs);
    JobRunner runner;
    if (command.command == Command::Verify) return VerifyCommand(runner, command);

    // The transport of every request, read once: the environment and the settings, the options over them.
    // A value that cannot be used stops the command before anything is fetched.
    TransportConfig transport = ReadTransportConfig(dataDir);
    using Source = TransportValue::Source;
    if (!command.caFile.isEmpty()) transport.authorities.append({command.caFile, Source::Option});
    if (!command.proxy.isEmpty()) transport.proxy = {command.proxy, Source::Option};
    if (command.rateGiven) transport.rate = {RateText(command.limitRate), Source::Option};
    const QList<TransportProblem> problems = ApplyTransport(transport);
    for (const TransportProblem& p : problems)
        ErrorLine(CliText::UsageError(ProblemText(p)));
    if (!problems.isEmpty()) return kExitUsage;

    if (!command.cookieFile.isEmpty()) {
        const int taken = ImportCookieFile(command.cookieFile);
        if (taken < 0) {
            ErrorLine(CliText::CookieFileUnreadable(command.cookieFile));
            return kExitUsage;
        }
        if (!command.quiet) ErrorLine(CliText::CookiesImported(taken));
    }
    CliJobEvents events;
    events.answerYes = command.answerYes;
    // A password is for one store only: the command's own, or the one each environment line names.
    const int unnamed = events.storePasswords.addLines(Config::Value("NORVALE_STORE_PASSWORD", QString()));
    if (unnamed > 0) ErrorLine(CliText::StorePasswordLinesUnnamed(unnamed));
    if (StoreAddress store; !storePassword.isEmpty() && ParseStoreAddress(command.address, store))
        events.storePasswords.set(store.store, storePassword);
    events.quiet = command.quiet;
    events.json = command.json;
    events.terminal = ErrorIsTerminal();
    AttachedJobs attached(runner, command.quiet);
    if (command.command == Command::Follow) return RunFollow(runner, settings, events, command);
    if (command.command == Command::List) return ListCommand(runner, settings, events, command);
    if (command.command == Command::Sync) return SyncCommand(runner, settings, events, command);
    return DownloadCommand(runner, settings, events, command);
}
