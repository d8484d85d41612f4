// The option "保存图片名称": a text file of each album with every picture's name text, one a line.
#pragma once

#include <QString>

// UTF-16LE with a BOM, CR LF after every line. The first line makes the file new (through a rename, so a link
// in its place is replaced, never written through); later lines are appended to that file only.
void AppendNameLine(const QString& path, const QString& nameText, bool first);
