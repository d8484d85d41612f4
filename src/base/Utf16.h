// Chinese texts that are not shown to the user (page markers, names of files Norvale writes) are UTF-16
// literals (u"…"), which no language setting touches. Texts shown go through Qt's translate() instead.
#pragma once

#include <QString>

inline QString U(const char16_t* text) {
    return QString::fromUtf16(text);
}
