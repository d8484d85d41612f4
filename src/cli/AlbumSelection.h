// "--albums 1,3-5": album numbers as "list" prints them.
#pragma once

#include <QList>
#include <QString>

// Numbers are 1-based; false on a malformed list.
bool ParseAlbumNumbers(const QString& text, QList<int>& numbers);
