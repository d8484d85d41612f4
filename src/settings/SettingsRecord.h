// The settings record, stored byte for byte as "soft.dat" (19808 bytes, little-endian, UTF-16LE texts). Only
// settings/ sees it: the rest of the program reads and changes it through SettingsStore's typed values.
#pragma once

#include "settings/DownloadOptions.h"

#include <QString>
#include <QStringList>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

static_assert(std::endian::native == std::endian::little,
              "soft.dat is the in-memory record of a little-endian host");

constexpr int SITE_SLOTS = 24;
// The slot of the photo site every job serves; the other slots are kept as the file holds them.
constexpr int YUPOO_SLOT = 7;
constexpr int HISTORY_ENTRIES = 5;
constexpr int HISTORY_CHARS = 400;
constexpr int SAVESET_TEXT_CHARS = 40;
constexpr int SAVESET_TEXT_MAX = 38; // what the dialog stores, so a field always ends in a zero unit

enum : uint16_t {
    SSF_FIX_FORMAT = 0x001,
    SSF_FIX_ORDER = 0x002,
    SSF_NAME_FILE = 0x004,
    SSF_LIST_ONLY = 0x008,
    SSF_OPEN_FOLDER = 0x010,
    SSF_TAOBAO_MAIN = 0x020,
    SSF_SKIP_KNOWN = 0x040,
    SSF_YUPOO_LARGE = 0x080,
    SSF_TAOBAO_DESC = 0x100,
    // Bits unused by older builds, so zero must mean the default: pictures already on disk are kept (set:
    // every picture fetched again), videos are skipped (set: downloaded).
    SSF_REFETCH_EXISTING = 0x200,
    SSF_VIDEOS = 0x400,
};
static_assert(SSF_FIX_FORMAT == uint16_t(DownloadOption::FixFormat) &&
              SSF_FIX_ORDER == uint16_t(DownloadOption::FixOrder));
static_assert(SSF_NAME_FILE == uint16_t(DownloadOption::NameFile) &&
              SSF_LIST_ONLY == uint16_t(DownloadOption::ListOnly));
static_assert(SSF_OPEN_FOLDER == uint16_t(DownloadOption::OpenFolder) &&
              SSF_TAOBAO_MAIN == uint16_t(DownloadOption::TaobaoMain));
static_assert(SSF_SKIP_KNOWN == uint16_t(DownloadOption::SkipKnown) &&
              SSF_YUPOO_LARGE == uint16_t(DownloadOption::Large));
static_assert(SSF_TAOBAO_DESC == uint16_t(DownloadOption::TaobaoDesc) &&
              SSF_REFETCH_EXISTING == uint16_t(DownloadOption::RefetchExisting));
static_assert(SSF_VIDEOS == uint16_t(DownloadOption::Videos));

struct ST_DOWNSET {
    uint16_t nMinSizeK;
    uint16_t nMaxSizeK;
    uint16_t nThreads;
    uint16_t nTimeout;
};

struct ST_SAVESET {
    char16_t szPrefix[SAVESET_TEXT_CHARS];
    char16_t szSuffix[SAVESET_TEXT_CHARS];
    char16_t szFind[SAVESET_TEXT_CHARS];
    char16_t szReplace[SAVESET_TEXT_CHARS];
    char16_t szFolderPrefix[SAVESET_TEXT_CHARS];
    char16_t szFolderSuffix[SAVESET_TEXT_CHARS];
    uint16_t wFlags;
    uint8_t nNameMode;   // 0 description, 1 number, 2 address
    uint8_t nFolderMode; // 0 album name, otherwise none
};

struct ST_SETTINGS {
    ST_DOWNSET downSet[SITE_SLOTS];
    ST_SAVESET saveSet[SITE_SLOTS];
    char16_t szUrlHistory[HISTORY_ENTRIES][HISTORY_CHARS];
    char16_t szPathHistory[HISTORY_ENTRIES][HISTORY_CHARS];
};

static_assert(sizeof(ST_DOWNSET) == 8);
static_assert(offsetof(ST_DOWNSET, nMinSizeK) == 0 && offsetof(ST_DOWNSET, nMaxSizeK) == 2);
static_assert(offsetof(ST_DOWNSET, nThreads) == 4 && offsetof(ST_DOWNSET, nTimeout) == 6);
static_assert(sizeof(ST_SAVESET) == 484);
static_assert(offsetof(ST_SAVESET, szPrefix) == 0 && offsetof(ST_SAVESET, szSuffix) == 80);
static_assert(offsetof(ST_SAVESET, szFind) == 160 && offsetof(ST_SAVESET, szReplace) == 240);
static_assert(offsetof(ST_SAVESET, szFolderPrefix) == 320 && offsetof(ST_SAVESET, szFolderSuffix) == 400);
static_assert(offsetof(ST_SAVESET, wFlags) == 480 && offsetof(ST_SAVESET, nNameMode) == 482);
static_assert(offsetof(ST_SAVESET, nFolderMode) == 483);
static_assert(sizeof(ST_SETTINGS) == 19808);
static_assert(offsetof(ST_SETTINGS, downSet) == 0 && offsetof(ST_SETTINGS, saveSet) == 192);
static_assert(offsetof(ST_SETTINGS, szUrlHistory) == 11808 && offsetof(ST_SETTINGS, szPathHistory) == 15808);

constexpr const char* SETTINGS_FILE_NAME = "soft.dat";

// Text of a fixed zero-terminated field.
template <size_t N> QString FieldText(const char16_t (&field)[N]) {
    size_t n = 0;
    while (n < N && field[n] != 0)
        ++n;
    return QString::fromUtf16(field, static_cast<qsizetype>(n));
}
// Stores at most maxChars units (and never more than fits with its zero), zero-filling the rest.
template <size_t N> void SetFieldText(char16_t (&field)[N], const QString& text, size_t maxChars = N - 1) {
    const size_t n = std::min<size_t>({static_cast<size_t>(text.size()), maxChars, N - 1});
    for (size_t i = 0; i < N; ++i)
        field[i] = i < n ? text.utf16()[i] : 0;
}

// The file as it is now, with the values every load repairs; false when there is no file to read.
bool ReadSettingsFile(ST_SETTINGS& record, const QString& dataDir);
// Returns true on a first run (no file could be read). Saves the normalised record right away.
bool LoadSettings(ST_SETTINGS& record, const QString& dataDir);
// Writes the whole record through a temporary file and a rename; a failure is silent (false).
bool SaveSettings(const ST_SETTINGS& record, const QString& dataDir);

enum : int {
    HISTORY_URL = 0,  // the addresses listed
    HISTORY_PATH = 1, // the save folders
};
// Puts the text at the head of a five-entry history; true when
// the history changed.
bool AddAddressHistory(int kind, ST_SETTINGS& record, const QString& text);
QStringList HistoryEntries(const ST_SETTINGS& record, int kind);
