#include "cli/SettingsCommand.h"

#include "cli/CliTexts.h"
#include "cli/ExitStatus.h"
#include "cli/Terminal.h"
#include "net/RateLimit.h"
#include "net/TransfersPerHost.h"
#include "settings/Settings.h"
#include "settings/TextSettings.h"

namespace {

// Ties a key to one option bit. For a row with onWhenClear the word shown is the opposite of the
// bit, both in Print and in Set.
struct OptionKey {
    const char* key;
    DownloadOption option;
    bool onWhenClear = false; // a default-on option whose bit says "off"
};
const OptionKey kOptions[] = {
    {"fix-format", DownloadOption::FixFormat},   {"fix-order", DownloadOption::FixOrder},
    {"name-file", DownloadOption::NameFile},     {"list-only", DownloadOption::ListOnly},
    {"open-folder", DownloadOption::OpenFolder}, {"skip-known", DownloadOption::SkipKnown},
    {"yupoo-large", DownloadOption::Large},      {"skip-existing", DownloadOption::RefetchExisting, true},
    {"videos", DownloadOption::Videos},
};

// The pointer to member lets one loop read or write whichever text of NamingRules the key stands
// for.
struct TextKey {
    const char* key;
    QString NamingRules::*field;
};
const TextKey kTexts[] = {
    {"prefix", &NamingRules::prefix},
    {"suffix", &NamingRules::suffix},
    {"find", &NamingRules::find},
    {"replace", &NamingRules::replace},
    {"folder-prefix", &NamingRules::folderPrefix},
    {"folder-suffix", &NamingRules::folderSuffix},
};

// The position of a name is the number of its NameMode: Set casts the index to the enum and Print
// indexes with the enum. The order here must therefore follow the enum.
const char* const kNameModes[] = {"description", "number", "address"};

void Out(const QString& line) {
    OutputLine(line);
}

// The dialog reads a signed decimal number (anything else is 0) and keeps its low 16 bits.
int Low16(const QString& text) {
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok);
    // For example 65541 becomes 5 and -1 becomes 65535. Text that is no number, or too large for a
    // long long, becomes 0, which the range checks for threads and timeout then reject.
    return ok ? static_cast<int>(v & 0xFFFF) : 0;
}

void Print(const SettingsStore& store) {
    const DownloadOptions o = store.downloadOptions();
    Out(QStringLiteral("threads\t%1").arg(o.limits.threads));
    Out(QStringLiteral("timeout\t%1").arg(o.limits.timeoutSec));
    Out(QStringLiteral("min-size\t%1").arg(o.limits.minSizeK));
    Out(QStringLiteral("max-size\t%1").arg(o.limits.maxSizeK));
    for (const TextKey& t : kTexts)
        Out(QStringLiteral("%1\t%2").arg(QLatin1String(t.key), o.naming.*t.field));
    const auto mode = static_cast<uint8_t>(o.naming.nameMode);
    Out(QStringLiteral("name-mode\t%1").arg(QLatin1String(mode < 3 ? kNameModes[mode] : "number")));
    Out(QStringLiteral("folder-mode\t%1").arg(QLatin1String(o.naming.albumFolders ? "album" : "none")));
    for (const OptionKey& k : kOptions)
        Out(QStringLiteral("%1\t%2").arg(QLatin1String(k.key),
                                         QLatin1String(o.has(k.option) != k.onWhenClear ? "on" : "off")));
    Out(QStringLiteral("skip-titles\t%1").arg(ReadSkipTitles(store.dataDir())));
    const QString rate = ReadLimitRate(store.dataDir()).trimmed();
    Out(QStringLiteral("limit-rate\t%1").arg(rate.isEmpty() ? QStringLiteral("0") : rate));
    const QString streams = ReadStreams(store.dataDir()).trimmed();
    Out(QStringLiteral("streams\t%1").arg(streams.isEmpty() ? StreamsText(0) : streams));
}

// RunSettingsCommand maps these to exit statuses: Saved to 0, NotSaved to 1, Rejected and
// UnknownKey to 2.
enum class Change { Saved, NotSaved, Rejected, UnknownKey };

Change Set(SettingsStore& store, const QString& key, const QString& value) {
    const auto saved = [](bool ok) { return ok ? Change::Saved : Change::NotSaved; };
    if (key == QLatin1String("threads") || key == QLatin1String("timeout") ||
        key == QLatin1String("min-size") || key == QLatin1String("max-size")) {
        const int v = Low16(value);
        int DownloadLimits::*field = &DownloadLimits::maxSizeK;
        if (key == QLatin1String("threads")) {
            if (v < 1 || v > 15) return Change::Rejected;
            field = &DownloadLimits::threads;
        } else if (key == QLatin1String("timeout")) {
            if (v < 10) return Change::Rejected;
            field = &DownloadLimits::timeoutSec;
        } else if (key == QLatin1String("min-size")) {
            field = &DownloadLimits::minSizeK;
        }
        return saved(store.changeDownloadLimits([&](DownloadLimits& l) { l.*field = v; }));
    }
    if (key == QLatin1String("name-mode")) {
        int mode = -1;
        for (int i = 0; i < 3; ++i)
            if (value == QLatin1String(kNameModes[i])) mode = i;
        if (mode < 0) return Change::Rejected;
        return saved(
            store.changeNamingRules([&](NamingRules& r) { r.nameMode = static_cast<NameMode>(mode); }));
    }
    if (key == QLatin1String("folder-mode")) {
        if (value != QLatin1String("album") && value != QLatin1String("none")) return Change::Rejected;
        const bool albumFolders = value == QLatin1String("album");
        return saved(store.changeNamingRules([&](NamingRules& r) { r.albumFolders = albumFolders; }));
    }
    for (const TextKey& t : kTexts) {
        if (key != QLatin1String(t.key)) continue;
        return saved(store.changeNamingRules(
            [&](NamingRules& r) { r.*t.field = value.left(NamingRules::kTextChars); }));
    }
    if (key == QLatin1String("limit-rate")) {
        int64_t rate = 0;
        if (!ParseRate(value, rate)) return Change::Rejected;
        return saved(WriteLimitRate(store.dataDir(), RateText(rate)));
    }
    if (key == QLatin1String("streams")) {
        int streams = 0;
        if (!ParseStreams(value, streams)) return Change::Rejected;
        return saved(WriteStreams(store.dataDir(), StreamsText(streams)));
    }
    if (key == QLatin1String("skip-titles")) {
        if (value.contains(u'\n') || value.contains(u'\r')) return Change::Rejected;
        return saved(WriteSkipTitles(store.dataDir(), value.trimmed()));
    }
    for (const OptionKey& k : kOptions) {
        if (key != QLatin1String(k.key)) continue;
        if (value != QLatin1String("on") && value != QLatin1String("off")) return Change::Rejected;
        const bool bit = (value == QLatin1String("on")) != k.onWhenClear;
        return saved(store.setOption(k.option, bit));
    }
    return Change::UnknownKey;
}

} // namespace

int RunSettingsCommand(SettingsStore& store, const QStringList& args) {
    if (args.isEmpty()) {
        Print(store);
        return kExitDone;
    }
    // The word "settings" itself is not among the arguments: only "set", a key and a value pass,
    // and an empty value still counts as one.
    if (args.size() != 3 || args[0] != QLatin1String("set")) return kExitUsage;
    const QString key = args[1];
    switch (Set(store, key, args[2])) {
    case Change::Saved:
        return kExitDone;
    case Change::NotSaved:
        ErrorLine(CliText::SettingsNotSaved(store.dataDir()));
        return kExitEndedEarly;
    case Change::Rejected:
        ErrorLine(CliText::RejectedValue());
        return kExitUsage;
    case Change::UnknownKey:
        break;
    }
    ErrorLine(CliText::UsageError(CliText::UnknownSettingsKey(key)));
    return kExitUsage;
}
