// Chinese texts are written as UTF-16 literals (u"…") so that no source encoding can change them.
#pragma once

#include <QString>

inline QString U(const char16_t* text) {
    return QString::fromUtf16(text);
}
