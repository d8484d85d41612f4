#include "settings/SettingsRecord.h"

#include "base/AtomicFile.h"
#include "base/DataDirLock.h"

#include <QFile>

#include <cstring>

static QString SettingsPath(const QString& dataDir) {
    QString dir = dataDir;
    if (!dir.isEmpty() && !dir.endsWith(u'/')) dir += u'/';
    return dir + QLatin1String(SETTINGS_FILE_NAME);
}

bool ReadSettingsFile(ST_SETTINGS& record, const QString& dataDir) {
    std::memset(&record, 0, sizeof record);
    QFile f(SettingsPath(dataDir));
    if (!f.open(QIODevice::ReadOnly)) return false;
    f.read(reinterpret_cast<char*>(&record), sizeof record); // a short file leaves the rest zero
    for (ST_DOWNSET& d : record.downSet) {
        if (d.nThreads == 0 || d.nThreads > 15) d.nThreads = 5;
        if (d.nTimeout < 10) d.nTimeout = 30;
    }
    return true;
}

bool LoadSettings(ST_SETTINGS& record, const QString& dataDir) {
    const DataDirLock lock(dataDir);
    const bool firstRun = !ReadSettingsFile(record, dataDir);
    for (int t = 0; t < SITE_SLOTS; ++t) {
        ST_DOWNSET& d = record.downSet[t];
        if (d.nThreads == 0 || d.nThreads > 15) d.nThreads = 5;
        if (d.nTimeout < 10) d.nTimeout = 30;
        if (!firstRun) continue;
        ST_SAVESET& s = record.saveSet[t];
        if (t == 7) s.wFlags |= SSF_FIX_ORDER | SSF_YUPOO_LARGE;
        if (t == 8) s.nNameMode = 1;
        if (t == 11 || t == 16) s.wFlags |= SSF_FIX_ORDER;
        if (t == 17) SetFieldText(s.szPrefix, QStringLiteral("?2) "));
    }
    SaveSettings(record, dataDir);
    return firstRun;
}

bool SaveSettings(const ST_SETTINGS& record, const QString& dataDir) {
    // Written aside and renamed: a crash or a full disk never leaves a half-written file, and a link at its
    // name is replaced, never written through.
    const QByteArray bytes(reinterpret_cast<const char*>(&record), sizeof record);
    return WriteFileAtomically(SettingsPath(dataDir), bytes, 0666, true);
}

bool AddAddressHistory(int kind, ST_SETTINGS& record, const QString& text) {
    if (kind != HISTORY_URL && kind != HISTORY_PATH) return false;
    auto& entries = kind == HISTORY_URL ? record.szUrlHistory : record.szPathHistory;
    if (text.size() >= HISTORY_CHARS) return false;
    for (const auto& e : entries) {
        if (FieldText(e).compare(text, Qt::CaseInsensitive) == 0) return false;
    }
    std::memmove(entries[1], entries[0], sizeof(entries[0]) * (HISTORY_ENTRIES - 1));
    SetFieldText(entries[0], text);
    return true;
}

QStringList HistoryEntries(const ST_SETTINGS& record, int kind) {
    const auto& entries = kind == HISTORY_URL ? record.szUrlHistory : record.szPathHistory;
    QStringList out;
    for (const auto& e : entries) {
        const QString t = FieldText(e);
        if (!t.isEmpty()) out.append(t);
    }
    return out;
}
