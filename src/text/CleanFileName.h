// Turns page text into a file or folder name.
#pragma once

#include <QString>

// With fallback, an empty or overlong (1000 units or more) result becomes the local time "%Y%m%d%H%M%S".
void CleanFileName(QString& text, bool fallback);

// Linux allows 255 bytes per name: cuts stem at a character boundary so stem + tail fits in UTF-8.
QString FitNameBytes(const QString& stem, const QString& tail);

// The fourteen-digit local time stamp used as the fallback name.
QString TimeStampName();
