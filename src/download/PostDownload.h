// The file-system steps around an album: history, format fix, order fix, folder creation, file times.
// Folder texts end in "/".
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The history file: one address, UTF-16LE, no BOM, no line end; a dot-file, the Linux form of "hidden".
constexpr const char* HISTORY_FILE_NAME = ".pic.vrk";

QString ReadHistory(const QString& folder);
void WriteHistory(const QString& folder, const QString& address);

// Renames each file by its real content; the list follows the new names.
void FixPictureFormats(const QString& folder, QStringList& fileNames);
bool ImageTypeBySignature(QString& path);
// First file now, each next one 60 s older: sorted by date, the files show the list order.
void FixPictureOrder(const QString& folder, const QStringList& fileNames);
// Access and modification times (Linux keeps no settable creation time); a time of 0 or less changes nothing.
void SetPathTimes(const QString& path, int64_t secondsSince1970, bool isFolder);
// Creates every level; on failure reports the first level that could not be made and returns false.
// The path is trimmed and ends in "/" afterwards.
bool CreateFolderPath(QString& path, const std::function<void(const QString&)>& reportFailedLevel);
