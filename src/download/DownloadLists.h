// The option "只生成下载列表": an album's pictures as lists for a download manager instead of files.
#pragma once

#include "download/Picture.h"

#include <QString>

#include <vector>

// GBK, one address per line, CR LF after every line. False when it could not be written.
bool WritePictureListFile(const std::vector<Picture>& pictures, const QString& path);
// The same pictures as an aria2 input file (UTF-8): each address (a fallback as a second, tab-separated one),
// then indented "referer=" from the picture's Referer header and "out=" with its file name.
bool WriteAria2InputFile(const std::vector<Picture>& pictures, const QString& path);
