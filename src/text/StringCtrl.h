// Marker scanning and code-page conversion: every page parser is built from these.
// Positions and lengths are UTF-16 code units (QString indexes).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

enum : unsigned {
    EXTRACT_CONSUME = 1,
    EXTRACT_TO_END = 2,
};

// Code pages the system converts from and to.
enum : unsigned {
    CP_SYSTEM_ANSI = 0, // GBK on every host: the users' code page
    CP_GBK = 936,
    CP_BIG5 = 950,
    CP_EUCKR = 51949,
    CP_UTF8 = 65001,
};

QString ExtractBetween(QString& text, const QString& start, const QString& end, unsigned flags = 0);
qsizetype SkipToMarker(QString& text, const QString& marker, bool skipPast);
qsizetype CutAtMarker(QString& text, const QString& marker);
qsizetype CountMarker(const QString& text, const QString& marker);
qsizetype SplitByMarker(const QString& text, const QString& marker, QStringList& pieces);
void ReplaceByLists(QString& target, const QString& fromList, const QString& toList);
void DecodeHtmlEntities(QString& text);

QByteArray WideToGbk(const QString& text);
QString BytesToWide(const char* bytes, qsizetype count, unsigned codePage);
inline QString BytesToWide(const QByteArray& bytes, unsigned codePage) {
    return BytesToWide(bytes.constData(), bytes.size(), codePage);
}
int IsUtf8Text(const char* bytes, int64_t count);
inline int IsUtf8Text(const QByteArray& bytes) {
    return IsUtf8Text(bytes.constData(), bytes.size());
}

QString RandomFractionText();
