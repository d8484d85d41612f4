/*
 * Turns the words of the command line into a CommandLine, without printing or exiting.
 * ParseCommandLine first looks for help and version, then reads the words from left to right,
 * storing option values and collecting plain words, and last checks both against the command. The
 * first fault ends the parse through Problem, so a caller has to look at the problem text before
 * it uses the other fields. kOptions says which options may be given, the chain of comparisons in
 * ParseCommandLine what they do.
 */
#include "cli/CommandLine.h"

#include "cli/CliTexts.h"
#include "net/Proxy.h"
#include "net/RateLimit.h"

#include <QList>

namespace {

using Command = CommandLine::Command;

struct Option {
    // The first name is the one ParseCommandLine compares with, so --quiet is handled there as -q;
    // a null second name means there is none.
    const char* names[2];
    bool takesValue;
    QList<Command> commands; // empty: every command
};

// A new option needs a row here and a branch in ParseCommandLine: with the row alone it would be
// accepted and have no effect. Help and version have no rows, as they are dealt with before the
// table is used.
const Option kOptions[] = {
    {{"--data-dir", nullptr}, true, {}},
    {{"--cookies", nullptr}, true, {}},
    {{"--cacert", nullptr}, true, {Command::List, Command::Download, Command::Sync}},
    {{"--proxy", nullptr}, true, {Command::List, Command::Download, Command::Sync}},
    {{"-q", "--quiet"}, false, {}},
    {{"--json", nullptr},
     false,
     {Command::List, Command::Download, Command::Verify, Command::Follow, Command::Sync}},
    {{"--save", nullptr}, true, {Command::List, Command::Download, Command::Verify, Command::Follow}},
    {{"--check-only", nullptr}, false, {Command::Sync}},
    {{"--from-now", nullptr}, false, {Command::Follow}},
    {{"--all", nullptr}, false, {Command::Follow}},
    {{"--limit-rate", nullptr}, true, {Command::List, Command::Download, Command::Sync}},
    {{"--new-only", nullptr}, false, {Command::Download}},
    {{"--albums", nullptr}, true, {Command::Download}},
    {{"--yes", nullptr}, false, {Command::Download}},
    {{"--no", nullptr}, false, {Command::Download}},
    {{"--verbose", nullptr}, false, {Command::Download}},
};

// Compares whole names and minds case, so a shortened option is unknown. The pointer leads into
// the static table and stays valid in the list of given options.
const Option* FindOption(const QString& name) {
    for (const Option& o : kOptions)
        for (const char* n : o.names)
            if (n && name == QLatin1String(n)) return &o;
    return nullptr;
}

// Starts from a fresh object, so nothing parsed before the fault is handed on.
CommandLine Problem(const QString& problem) {
    CommandLine c;
    c.problem = problem;
    return c;
}

CommandLine Only(Command command) {
    CommandLine c;
    c.command = command;
    return c;
}

} // namespace

CommandLine ParseCommandLine(const QStringList& args) {
    // Help and version win over everything else on the line, as with other tools.
    for (const QString& a : args) {
        // Behind -- a word is an argument, even one that reads --help.
        if (a == QLatin1String("--")) break;
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) return Only(Command::Help);
        if (a == QLatin1String("--version")) return Only(Command::Version);
    }
    CommandLine c;
    QString commandWord;
    QStringList positional;
    QList<std::pair<QString, const Option*>> given; // checked against the command at the end
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // A lone - is a plain word and not an option.
        if (optionsEnded || !a.startsWith(u'-') || a == QLatin1String("-")) {
            if (commandWord.isEmpty()) {
                commandWord = a;
                continue;
            }
            // For "settings set prefix -x" the loop below takes prefix and -x unread, which makes
            // three words. When fewer are left it takes what there is, and the count check under
            // Settings refuses the line.
            positional.append(a);
            // The key and value of "settings set" are never options: a value may well start with "-".
            if (commandWord == QLatin1String("settings") && positional == QStringList{QStringLiteral("set")})
                for (int k = 0; k < 2 && i + 1 < args.size(); ++k)
                    positional.append(args[++i]);
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = a, value;
        bool inlineValue = false;
        // Splits at the first equals sign, and only behind a name: --save=DIR has it at index 6
        // and gives --save and DIR, while --=x and -q=1 stay whole and end as unknown options.
        // Later equals signs stay in the value, which may also be empty.
        if (const qsizetype eq = a.indexOf(u'='); a.startsWith(QLatin1String("--")) && eq > 2) {
            name = a.left(eq);
            value = a.mid(eq + 1);
            inlineValue = true;
        }
        const Option* option = FindOption(name);
        if (!option) return Problem(CliText::UnknownOption(name));
        if (!option->takesValue && inlineValue) return Problem(CliText::OptionTakesNoValue(name));
        // The next word is the value whatever it starts with, and ++i keeps the loop from reading
        // it again.
        if (option->takesValue && !inlineValue) {
            if (i + 1 >= args.size()) return Problem(CliText::OptionNeedsValue(name));
            value = args[++i];
        }
        given.append({name, option});
        // Of a plain value given twice the last one stays, so --yes --no ends in no.
        const QString first = QLatin1String(option->names[0]);
        if (first == QLatin1String("--data-dir"))
            c.dataDir = value;
        else if (first == QLatin1String("--cookies"))
            c.cookieFile = value;
        else if (first == QLatin1String("--cacert"))
            c.caFile = value;
        else if (first == QLatin1String("--proxy")) {
            if (QString why; !IsProxyAddress(value, &why)) return Problem(CliText::BadProxy(why));
            c.proxy = value;
        } else if (first == QLatin1String("-q"))
            c.quiet = true;
        else if (first == QLatin1String("--json"))
            c.json = true;
        else if (first == QLatin1String("--save"))
            c.savePath = value;
        else if (first == QLatin1String("--yes"))
            c.answerYes = true;
        else if (first == QLatin1String("--no"))
            c.answerYes = false;
        else if (first == QLatin1String("--new-only"))
            c.newOnly = true;
        else if (first == QLatin1String("--verbose"))
            c.verbose = true;
        else if (first == QLatin1String("--check-only"))
            c.checkOnly = true;
        else if (first == QLatin1String("--from-now") || first == QLatin1String("--all")) {
            const auto from =
                first == QLatin1String("--all") ? CommandLine::FollowFrom::All : CommandLine::FollowFrom::Now;
            // Ask stands for neither flag given, so the same flag twice passes and only the two
            // different ones clash.
            if (c.followFrom != CommandLine::FollowFrom::Ask && c.followFrom != from)
                return Problem(CliText::FollowFromEither());
            c.followFrom = from;
        } else if (first == QLatin1String("--limit-rate")) {
            if (!ParseRate(value, c.limitRate)) return Problem(CliText::BadRate(value));
            // Needed beside the rate because 0 is a rate too, meaning no limit.
            c.rateGiven = true;
        } else if (first == QLatin1String("--albums")) {
            if (!c.albums.parse(value)) return Problem(CliText::BadAlbumList(value));
            c.albumsGiven = true;
        }
    }

    if (commandWord.isEmpty()) return Problem(CliText::NoCommand());
    if (commandWord == QLatin1String("list"))
        c.command = Command::List;
    else if (commandWord == QLatin1String("download"))
        c.command = Command::Download;
    else if (commandWord == QLatin1String("verify"))
        c.command = Command::Verify;
    else if (commandWord == QLatin1String("settings"))
        c.command = Command::Settings;
    else if (commandWord == QLatin1String("follow"))
        c.command = Command::Follow;
    else if (commandWord == QLatin1String("sync"))
        c.command = Command::Sync;
    else
        return Problem(CliText::UnknownCommand(commandWord));
    // Waits until here because the command may stand behind its options: "--albums 3 settings" is
    // refused now and not when --albums is read. An unreadable value is therefore reported before
    // a misplaced option.
    for (const auto& [name, option] : given)
        if (!option->commands.isEmpty() && !option->commands.contains(c.command))
            return Problem(CliText::OptionNotForCommand(name, commandWord));

    switch (c.command) {
    case Command::List:
    case Command::Download:
        if (positional.isEmpty())
            return Problem(c.command == Command::List ? CliText::ListNeedsAddress()
                                                      : CliText::DownloadNeedsAddress());
        if (positional.size() > 1) return Problem(CliText::ExtraArgument(positional[1]));
        c.address = positional[0];
        if (c.command == Command::Download && c.savePath.isEmpty())
            return Problem(CliText::DownloadNeedsSave());
        break;
    case Command::Verify:
        if (positional.size() > 1) return Problem(CliText::ExtraArgument(positional[1]));
        // value(0) gives an empty string when there is no argument, which leaves the address out:
        // verify works without one.
        c.address = positional.value(0);
        if (c.savePath.isEmpty()) return Problem(CliText::VerifyNeedsSave());
        break;
    case Command::Settings:
        // Either nothing or exactly set, KEY and VALUE; the size is tested first, so positional[0]
        // is there when it is read.
        if (!positional.isEmpty() && (positional.size() != 3 || positional[0] != QLatin1String("set")))
            return Problem(CliText::SettingsArguments());
        c.settingsArgs = positional;
        break;
    case Command::Follow: {
        using Action = CommandLine::FollowAction;
        const QString action = positional.value(0, QStringLiteral("list"));
        // Counts the action word too: for "follow add X Y" it is 2, so Y, at index 2, is the
        // argument too many.
        const qsizetype wanted = action == QLatin1String("list") ? 1 : 2;
        if (action == QLatin1String("list"))
            c.followAction = Action::List;
        else if (action == QLatin1String("add"))
            c.followAction = Action::Add;
        else if (action == QLatin1String("remove"))
            c.followAction = Action::Remove;
        else
            return Problem(CliText::FollowArguments());
        if (positional.size() > wanted) return Problem(CliText::ExtraArgument(positional[wanted]));
        if (positional.size() < wanted) return Problem(CliText::FollowArguments());
        c.address = positional.value(1);
        if (c.followAction == Action::Add && c.savePath.isEmpty()) return Problem(CliText::FollowNeedsSave());
        // kOptions can only allow an option for follow as a whole. This check and the next two
        // narrow that by action: --save, --from-now and --all go with add, --json with list.
        if (c.followAction != Action::Add && !c.savePath.isEmpty())
            return Problem(
                CliText::OptionNotForCommand(QStringLiteral("--save"), QStringLiteral("follow ") + action));
        if (c.followAction != Action::Add && c.followFrom != CommandLine::FollowFrom::Ask)
            return Problem(CliText::OptionNotForCommand(c.followFrom == CommandLine::FollowFrom::All
                                                            ? QStringLiteral("--all")
                                                            : QStringLiteral("--from-now"),
                                                        QStringLiteral("follow ") + action));
        if (c.followAction != Action::List && c.json)
            return Problem(
                CliText::OptionNotForCommand(QStringLiteral("--json"), QStringLiteral("follow ") + action));
        break;
    }
    case Command::Sync:
        // Kept as typed, addresses and numbers mixed; none is looked up here, and an empty list is
        // accepted.
        c.entries = positional;
        break;
    // Help and version returned at the top, so neither gets as far as this switch.
    default:
        break;
    }
    return c;
}
