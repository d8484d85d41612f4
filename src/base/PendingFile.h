// A file being written that gets its name only when whole: until then nobody sees it under that name, and a
// failed or stopped one leaves nothing. Where the folder's file system allows, it has no name at all while
// written (O_TMPFILE) and is linked into place when kept; elsewhere it is a hidden locked temporary
// (".norvale-part-*") renamed over the name. Opening, keeping and dropping are file-system work for the
// thread that owns it; writing to its descriptor may happen anywhere.
#pragma once

#include "base/FileDescriptor.h"

#include <QByteArray>
#include <QString>

#include <functional>

class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile() { discard(); }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // A new empty file (the umask's permissions) that is to become target; false with errno set.
    bool open(const QString& target);
    bool isOpen() const { return m_fd.valid(); }
    int fd() const { return m_fd.get(); }
    // Gives the file its name, replacing what stands there; false with errno set, and nothing kept.
    bool keep();
    // Nothing of the file remains; an old file at its name is left as it was.
    void discard();

private:
    UniqueFd m_fd;
    QByteArray m_target;
    QByteArray m_folder;
    QByteArray m_temporary; // the hidden name when the file system gives no nameless files
};

// For tests. Every creation, naming and removal of a pending file is told to the observer, on the thread
// that does it ("open", "keep", "discard"); and without nameless files every folder takes the hidden
// temporaries, as on a file system that has none.
void ObservePendingFiles(std::function<void(const char* step)> observer);
void AllowNamelessFiles(bool allowed);
