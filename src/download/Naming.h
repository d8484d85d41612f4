// The naming step: a found picture becomes an address, a file name and a header line in the picture list.
#pragma once

#include <QString>

struct DownloadJobState;
struct PicList;

// Adds the picture to the job's picture list under a unique name (the album's first one makes its folder).
// headerLines: the picture's request headers, CR LF-separated. The name keeps a picture extension it has,
// else gets extension (".jpg", or what the picture's address says).
void AddPicture(DownloadJobState& job, const QString& address, const QString& nameText,
                const QString& headerLines, int albumIndex,
                const QString& extension = QStringLiteral(".jpg"));
bool HasPictureExtension(const QString& fileName);
// Index of the first file name equal to this one ignoring case, or -1.
int FindFileName(const PicList& pics, const QString& fileName);
// The download-manager list: GBK, one address per line, CR LF after every line. False when it could not
// be written.
bool WritePicListFile(const PicList& pics, const QString& path);
// The same pictures as an aria2 input file (UTF-8): each address (a fallback as a second, tab-separated
// one), then indented "referer=" from the picture's Referer header and "out=" with its file name.
bool WriteAria2InputFile(const PicList& pics, const QString& path);
