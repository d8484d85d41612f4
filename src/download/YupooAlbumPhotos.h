// Reads every photo page of one album and hands each picture to the naming step.
#pragma once

#include <QString>

class CoreState;
class JobHost;

void ParseYupooAlbumPhotos(CoreState& state, JobHost& host, int albumIndex);
// BOM FF FE and the text as UTF-16LE, no line end added; no path writes "1.txt" in the current folder.
void WriteUnicodeTextFile(const QString& path, const QString& text);
