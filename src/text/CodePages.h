// Code-page conversion, and the encodings a page's text can be read in.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Code pages the system converts from and to.
enum : unsigned {
    CP_SYSTEM_ANSI = 0, // GBK on every host: the users' code page
    CP_GBK = 936,
    CP_BIG5 = 950,
    CP_EUCKR = 51949,
    CP_UTF8 = 65001,
};

// How a response's bytes become text (also the encodings the extension ini names).
enum : unsigned {
    TEXT_INFLATE = 1,
    TEXT_UTF8 = 2,
    TEXT_EUCKR = 4,
    TEXT_BIG5 = 8,
    TEXT_AUTO = 16,
};

QByteArray WideToGbk(const QString& text);
QString BytesToWide(const char* bytes, qsizetype count, unsigned codePage);
inline QString BytesToWide(const QByteArray& bytes, unsigned codePage) {
    return BytesToWide(bytes.constData(), bytes.size(), codePage);
}
int IsUtf8Text(const char* bytes, int64_t count);
inline int IsUtf8Text(const QByteArray& bytes) {
    return IsUtf8Text(bytes.constData(), bytes.size());
}
