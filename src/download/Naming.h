// The naming step: a found picture becomes an address, a file name and a header line in the picture list.
#pragma once

#include <QString>

class CoreState;
class JobHost;

void AddPicture(CoreState& state, JobHost& host, const QString& address, const QString& nameText,
                const QString& headerLine, int albumIndex);
bool HasPictureExtension(const QString& fileName);
// Index of the first file name equal to this one ignoring case, or -1.
int FindFileName(const CoreState& state, const QString& fileName);
// The download-manager list: GBK, one address per line, CR LF after every line. False when it could not
// be written.
bool WritePicListFile(const CoreState& state, const QString& path);
