// The escapes of the naming options: "?1" album name, "?2" picture number, "?3" album number, …
#pragma once

#include <QString>

inline void ReplaceEscape(QString& name, int digit, const QString& value) {
    name.replace(QStringLiteral("?%1").arg(digit), value);
}
