#include "cli/SettingsCommand.h"

#include "cli/CliTexts.h"
#include "cli/ExitStatus.h"
#include "cli/Terminal.h"
#include "settings/Settings.h"

namespace {

struct OptionBit {
    const char* key;
    uint16_t bit;
    bool onWhenClear = false; // a default-on option whose bit says "off"
};
const OptionBit kBits[] = {
    {"fix-format", SSF_FIX_FORMAT},   {"fix-order", SSF_FIX_ORDER},
    {"name-file", SSF_NAME_FILE},     {"list-only", SSF_LIST_ONLY},
    {"open-folder", SSF_OPEN_FOLDER}, {"skip-known", SSF_SKIP_KNOWN},
    {"yupoo-large", SSF_YUPOO_LARGE}, {"skip-existing", SSF_REFETCH_EXISTING, true},
    {"videos", SSF_VIDEOS},
};

struct TextField {
    const char* key;
    char16_t (ST_SAVESET::*field)[SAVESET_TEXT_CHARS];
};
const TextField kTexts[] = {
    {"prefix", &ST_SAVESET::szPrefix},
    {"suffix", &ST_SAVESET::szSuffix},
    {"find", &ST_SAVESET::szFind},
    {"replace", &ST_SAVESET::szReplace},
    {"folder-prefix", &ST_SAVESET::szFolderPrefix},
    {"folder-suffix", &ST_SAVESET::szFolderSuffix},
};

const char* const kNameModes[] = {"description", "number", "address"};

void Out(const QString& line) {
    OutputLine(line);
}

int Rejected() {
    ErrorLine(CliText::RejectedValue());
    return kExitUsage;
}

// The dialog reads a signed decimal number (anything else is 0) and keeps its low 16 bits.
uint16_t Low16(const QString& text) {
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok);
    return ok ? static_cast<uint16_t>(v & 0xFFFF) : 0;
}

void Print(const ST_SETTINGS& rec, int t) {
    const ST_DOWNSET& d = rec.downSet[t];
    const ST_SAVESET& s = rec.saveSet[t];
    Out(QStringLiteral("threads\t%1").arg(d.nThreads));
    Out(QStringLiteral("timeout\t%1").arg(d.nTimeout));
    Out(QStringLiteral("min-size\t%1").arg(d.nMinSizeK));
    Out(QStringLiteral("max-size\t%1").arg(d.nMaxSizeK));
    for (const TextField& f : kTexts)
        Out(QStringLiteral("%1\t%2").arg(QLatin1String(f.key), FieldText(s.*f.field)));
    Out(QStringLiteral("name-mode\t%1")
            .arg(QLatin1String(s.nNameMode < 3 ? kNameModes[s.nNameMode] : "number")));
    Out(QStringLiteral("folder-mode\t%1").arg(QLatin1String(s.nFolderMode == 0 ? "album" : "none")));
    for (const OptionBit& b : kBits)
        Out(QStringLiteral("%1\t%2").arg(
            QLatin1String(b.key), QLatin1String(bool(s.wFlags & b.bit) != b.onWhenClear ? "on" : "off")));
}

} // namespace

int RunSettingsCommand(SettingsStore& store, int t, const QStringList& args) {
    if (args.isEmpty()) {
        Print(store.snapshot(), t);
        return 0;
    }
    if (args.size() != 3 || args[0] != QLatin1String("set")) return kExitUsage;
    const QString key = args[1];
    const QString value = args[2];
    int status = -1;
    bool saved = false;
    store.modify(
        [&](ST_SETTINGS& rec) {
            ST_DOWNSET& d = rec.downSet[t];
            ST_SAVESET& s = rec.saveSet[t];
            if (key == QLatin1String("threads") || key == QLatin1String("timeout")) {
                const uint16_t v = Low16(value);
                const bool ok = key == QLatin1String("threads") ? (v >= 1 && v <= 15) : v >= 10;
                if (!ok) return status = 3, false;
                (key == QLatin1String("threads") ? d.nThreads : d.nTimeout) = v;
            } else if (key == QLatin1String("min-size")) {
                d.nMinSizeK = Low16(value);
            } else if (key == QLatin1String("max-size")) {
                d.nMaxSizeK = Low16(value);
            } else if (key == QLatin1String("name-mode")) {
                int mode = -1;
                for (int i = 0; i < 3; ++i)
                    if (value == QLatin1String(kNameModes[i])) mode = i;
                if (mode < 0) return status = 3, false;
                s.nNameMode = static_cast<uint8_t>(mode);
            } else if (key == QLatin1String("folder-mode")) {
                if (value != QLatin1String("album") && value != QLatin1String("none"))
                    return status = 3, false;
                s.nFolderMode = value == QLatin1String("album") ? 0 : 1;
            } else {
                for (const TextField& f : kTexts) {
                    if (key == QLatin1String(f.key)) {
                        SetFieldText(s.*f.field, value, SAVESET_TEXT_MAX);
                        return status = 0, true;
                    }
                }
                for (const OptionBit& b : kBits) {
                    if (key == QLatin1String(b.key)) {
                        if (value != QLatin1String("on") && value != QLatin1String("off"))
                            return status = 3, false;
                        const bool set = (value == QLatin1String("on")) != b.onWhenClear;
                        s.wFlags = set ? (s.wFlags | b.bit) : (s.wFlags & ~b.bit);
                        return status = 0, true;
                    }
                }
                return status = 2, false; // no such key
            }
            return status = 0, true;
        },
        &saved);
    if (status == 3) return Rejected();
    if (status == 0 && !saved) {
        ErrorLine(CliText::SettingsNotSaved(store.dataDir()));
        return kExitEndedEarly;
    }
    if (status == 2) ErrorLine(CliText::UsageError(CliText::UnknownSettingsKey(key)));
    return status;
}
