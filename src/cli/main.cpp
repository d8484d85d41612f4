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
#include "core/JobState.h"
#include "net/CookieStore.h"
#include "net/HttpFetch.h"
#include "net/Proxy.h"
#include "net/RateLimit.h"
#include "net/TrustedAuthorities.h"
#include "settings/Settings.h"
#include "settings/TextSettings.h"
#include "site/StoreAddress.h"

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
    const QString dataDir = ResolveDataDir(command.dataDir);
    SettingsStore settings(dataDir);
    settings.load();
    if (command.command == Command::Settings) return RunSettingsCommand(settings, command.settingsArgs);
    if (command.command == Command::Verify) return RunVerify(command);
    if (command.command == Command::Follow) return RunFollow(settings, command);

    // Authorities trusted besides the system's: the environment's and the option's.
    for (const QString& bundle : {Config::Value("NORVALE_CA_BUNDLE", QString()), command.caFile}) {
        QString why;
        if (!bundle.isEmpty() && !AddTrustedAuthorities(bundle, &why)) {
            ErrorLine(CliText::UsageError(CliText::CaFileUnusable(bundle, why)));
            return kExitUsage;
        }
    }
    // The proxy: the option, else the environment's own variable, else the window's setting; without any,
    // libcurl's http_proxy, https_proxy and no_proxy.
    QString why;
    if (!command.proxy.isEmpty()) {
        SetProxy(command.proxy);
    } else if (const QString variable = Config::Value("NORVALE_PROXY", QString()); !variable.isEmpty()) {
        if (!IsProxyAddress(variable, &why)) {
            ErrorLine(CliText::UsageError(CliText::BadProxyVariable(why)));
            return kExitUsage;
        }
        SetProxy(variable);
    } else if (const QString stored = ReadProxy(dataDir); !stored.isEmpty()) {
        if (IsProxyAddress(stored, &why))
            SetProxy(stored);
        else
            ErrorLine(CliText::StoredProxyUnusable(why));
    }
    // One rate for every transfer of the job: the option, else the setting.
    int64_t rate = command.limitRate;
    if (const QString stored = ReadLimitRate(dataDir);
        !command.rateGiven && !stored.trimmed().isEmpty() && !ParseRate(stored, rate)) {
        ErrorLine(CliText::StoredRateUnreadable(stored));
        rate = 0;
    }
    SetRateLimit(rate);

    const QString cookieFile = dataDir + QStringLiteral("cookies.txt");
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
    JobState state;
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
    AttachedJobs attached(state, command.quiet);
    if (command.command == Command::List) return RunList(state, settings, events, command);
    if (command.command == Command::Sync) return RunSync(state, settings, events, command);
    return RunDownload(state, settings, events, command);
}
