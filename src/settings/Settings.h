// The settings the window and the jobs share, kept in "soft.dat" in the data folder: read and changed as
// typed values. Changes and saves never interleave, so a save never writes a half-changed record, and each
// change is made to the file as it is now (another program on the data folder may have changed other fields).
#pragma once

#include "settings/DownloadOptions.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

struct ST_SETTINGS;

// The two address histories of the window: the addresses listed and the save folders (the record's
// HISTORY_URL and HISTORY_PATH).
enum class HistoryKind { Address = 0, SaveFolder = 1 };

class SettingsStore {
public:
    explicit SettingsStore(const QString& dataDir);
    ~SettingsStore();
    bool load(); // true on a first run
    bool save();
    const QString& dataDir() const { return m_dataDir; }

    // The values a download reads once, when it starts.
    DownloadOptions downloadOptions() const;
    DownloadLimits downloadLimits() const;
    NamingRules namingRules() const;
    DownloadOptionBits optionBits() const;
    bool option(DownloadOption option) const { return optionBits().has(option); }
    QStringList history(HistoryKind kind) const;

    // Each changes only what it names and saves the record; false when the file could not be written (the
    // change is kept in memory).
    bool setDownloadLimits(const DownloadLimits& limits);
    // The texts are cut to NamingRules::kTextChars.
    bool setNamingRules(const NamingRules& rules);
    // change is given the values as the file holds them now; only what it changes is written.
    bool changeDownloadLimits(const std::function<void(DownloadLimits&)>& change);
    bool changeNamingRules(const std::function<void(NamingRules&)>& change);
    bool setOption(DownloadOption option, bool on);
    // The bits these options name take their values from options; the others stay.
    bool setOptions(std::initializer_list<DownloadOption> named, DownloadOptionBits options);
    bool setOptionBits(DownloadOptionBits options);
    // The menu's click on an option, on the bits as the file holds them now (see OptionsAfterToggle).
    bool toggleOption(DownloadOption option);
    // Puts the text at the head of the five-entry history; true when the history changed.
    bool addHistory(HistoryKind kind, const QString& text);

    // The record itself, for settings/ and its tests: f changes it and says whether to save.
    bool modifyRecord(const std::function<bool(ST_SETTINGS&)>& f, bool* saved = nullptr);
    ST_SETTINGS snapshotRecord() const;

private:
    // Runs change on the record as the file holds it now and saves; false when the file was not written.
    bool saveChange(const std::function<void(ST_SETTINGS&)>& change);
    bool changeOptions(const std::function<void(DownloadOptionBits&)>& change);

    mutable std::mutex m_lock;
    std::unique_ptr<ST_SETTINGS> m_record;
    QString m_dataDir;
};
