#include "settings/Settings.h"

#include "base/DataDirLock.h"
#include "settings/SettingsRecord.h"

#include <cstring>

SettingsStore::SettingsStore(const QString& dataDir)
    : m_record(std::make_unique<ST_SETTINGS>()), m_dataDir(dataDir) {
    std::memset(m_record.get(), 0, sizeof(ST_SETTINGS));
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::load() {
    std::lock_guard guard(m_lock);
    return LoadSettings(*m_record, m_dataDir);
}

bool SettingsStore::save() {
    std::lock_guard guard(m_lock);
    return SaveSettings(*m_record, m_dataDir);
}

ST_SETTINGS SettingsStore::snapshotRecord() const {
    std::lock_guard guard(m_lock);
    return *m_record;
}

bool SettingsStore::modifyRecord(const std::function<bool(ST_SETTINGS&)>& f, bool* saved) {
    std::lock_guard guard(m_lock);
    // Another program on the data folder may have changed other fields meanwhile: the change is made to the
    // file as it is now, so only this change is written.
    const DataDirLock lock(m_dataDir);
    ST_SETTINGS current;
    if (!ReadSettingsFile(current, m_dataDir)) current = *m_record;
    const bool changed = f(current);
    *m_record = current; // with what others changed, and f's change even when it asks for no save
    if (!changed) return false;
    const bool ok = SaveSettings(*m_record, m_dataDir);
    if (saved) *saved = ok;
    return true;
}

namespace {

DownloadLimits LimitsOf(const ST_DOWNSET& d) {
    return {d.nThreads, d.nTimeout, d.nMinSizeK, d.nMaxSizeK};
}

NamingRules RulesOf(const ST_SAVESET& s) {
    NamingRules r;
    r.prefix = FieldText(s.szPrefix);
    r.suffix = FieldText(s.szSuffix);
    r.find = FieldText(s.szFind);
    r.replace = FieldText(s.szReplace);
    r.folderPrefix = FieldText(s.szFolderPrefix);
    r.folderSuffix = FieldText(s.szFolderSuffix);
    r.nameMode = static_cast<NameMode>(s.nNameMode);
    r.albumFolders = s.nFolderMode == 0;
    return r;
}

} // namespace

DownloadOptions SettingsStore::downloadOptions() const {
    std::lock_guard guard(m_lock);
    return {LimitsOf(m_record->downSet[YUPOO_SLOT]), RulesOf(m_record->saveSet[YUPOO_SLOT]),
            DownloadOptionBits(m_record->saveSet[YUPOO_SLOT].wFlags)};
}

DownloadLimits SettingsStore::downloadLimits() const {
    return downloadOptions().limits;
}

NamingRules SettingsStore::namingRules() const {
    return downloadOptions().naming;
}

DownloadOptionBits SettingsStore::optionBits() const {
    return downloadOptions().options;
}

QStringList SettingsStore::history(HistoryKind kind) const {
    std::lock_guard guard(m_lock);
    return HistoryEntries(*m_record, static_cast<int>(kind));
}

bool SettingsStore::setDownloadLimits(const DownloadLimits& limits) {
    return changeDownloadLimits([&](DownloadLimits& l) { l = limits; });
}

bool SettingsStore::setNamingRules(const NamingRules& rules) {
    return changeNamingRules([&](NamingRules& r) { r = rules; });
}

bool SettingsStore::saveChange(const std::function<void(ST_SETTINGS&)>& change) {
    bool saved = false;
    modifyRecord(
        [&](ST_SETTINGS& s) {
            change(s);
            return true;
        },
        &saved);
    return saved;
}

bool SettingsStore::changeDownloadLimits(const std::function<void(DownloadLimits&)>& change) {
    return saveChange([&](ST_SETTINGS& s) {
        ST_DOWNSET& d = s.downSet[YUPOO_SLOT];
        DownloadLimits limits = LimitsOf(d);
        change(limits);
        d.nThreads = static_cast<uint16_t>(limits.threads);
        d.nTimeout = static_cast<uint16_t>(limits.timeoutSec);
        d.nMinSizeK = static_cast<uint16_t>(limits.minSizeK);
        d.nMaxSizeK = static_cast<uint16_t>(limits.maxSizeK);
    });
}

namespace {

// A text field is written only when its text changes: the bytes of an unchanged field stay as they are.
template <size_t N> void SetChangedText(char16_t (&field)[N], const QString& text) {
    if (FieldText(field) != text) SetFieldText(field, text, SAVESET_TEXT_MAX);
}

} // namespace

bool SettingsStore::changeNamingRules(const std::function<void(NamingRules&)>& change) {
    return saveChange([&](ST_SETTINGS& s) {
        ST_SAVESET& set = s.saveSet[YUPOO_SLOT];
        NamingRules rules = RulesOf(set);
        change(rules);
        SetChangedText(set.szPrefix, rules.prefix);
        SetChangedText(set.szSuffix, rules.suffix);
        SetChangedText(set.szFind, rules.find);
        SetChangedText(set.szReplace, rules.replace);
        SetChangedText(set.szFolderPrefix, rules.folderPrefix);
        SetChangedText(set.szFolderSuffix, rules.folderSuffix);
        set.nNameMode = static_cast<uint8_t>(rules.nameMode);
        // Any stored value but 0 means "no album folders": one that already says so stays as it is.
        if (rules.albumFolders != (set.nFolderMode == 0)) set.nFolderMode = rules.albumFolders ? 0 : 1;
    });
}

bool SettingsStore::changeOptions(const std::function<void(DownloadOptionBits&)>& change) {
    return saveChange([&](ST_SETTINGS& s) {
        DownloadOptionBits bits(s.saveSet[YUPOO_SLOT].wFlags);
        change(bits);
        s.saveSet[YUPOO_SLOT].wFlags = bits.bits();
    });
}

bool SettingsStore::setOption(DownloadOption option, bool on) {
    return changeOptions([&](DownloadOptionBits& bits) { bits.set(option, on); });
}

bool SettingsStore::setOptions(std::initializer_list<DownloadOption> named, DownloadOptionBits options) {
    return changeOptions([&](DownloadOptionBits& bits) {
        for (DownloadOption o : named)
            bits.set(o, options.has(o));
    });
}

bool SettingsStore::setOptionBits(DownloadOptionBits options) {
    return changeOptions([&](DownloadOptionBits& bits) { bits = options; });
}

bool SettingsStore::toggleOption(DownloadOption option) {
    return changeOptions([&](DownloadOptionBits& bits) { bits = OptionsAfterToggle(bits, option); });
}

bool SettingsStore::addHistory(HistoryKind kind, const QString& text) {
    return modifyRecord([&](ST_SETTINGS& r) { return AddAddressHistory(static_cast<int>(kind), r, text); });
}
