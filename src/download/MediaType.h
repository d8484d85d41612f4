// What a downloaded file is, by its first bytes: a picture or video Norvale keeps, or something else (an
// error page, an empty answer) that is never kept as a picture.
#pragma once

#include <QByteArray>
#include <QString>

// "jpeg", "png", "gif", "webp", "bmp", "mp4" or "mov"; empty for anything else.
QString MediaTypeOf(const QByteArray& head);
// Of the file at path (its first bytes); empty when it cannot be read.
QString MediaTypeOfFile(const QString& path);
// Why a body is no picture ("an empty answer", "not a picture: text/html"); empty when it is one.
QString NotAPictureCause(const QByteArray& head, const QString& contentType);
