// Marker scanning: every page parser is built from these. Positions and lengths are UTF-16 code units
// (QString indexes).
#pragma once

#include <QString>
#include <QStringList>

enum : unsigned {
    EXTRACT_CONSUME = 1,
    EXTRACT_TO_END = 2,
};

QString ExtractBetween(QString& text, const QString& start, const QString& end, unsigned flags = 0);
qsizetype SkipToMarker(QString& text, const QString& marker, bool skipPast);
qsizetype CutAtMarker(QString& text, const QString& marker);
qsizetype CountMarker(const QString& text, const QString& marker);
qsizetype SplitByMarker(const QString& text, const QString& marker, QStringList& pieces);
void ReplaceByLists(QString& target, const QString& fromList, const QString& toList);
void DecodeHtmlEntities(QString& text);

QString RandomFractionText();
