// An advisory lock over the data folder's files, so that two programs on one data folder (the window and a
// command line, two command lines) read, merge and write them one after the other.
#pragma once

#include "base/FileDescriptor.h"

#include <QString>

class DataDirLock {
public:
    // Waits for the lock of the folder. Without a folder to lock it holds nothing: the writes that follow
    // fail on their own.
    explicit DataDirLock(const QString& folder);
    ~DataDirLock(); // releases it

    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    UniqueFd m_fd;
};
