/*
 * Tells a file's kind by comparing its first bytes with known signatures; neither file name nor
 * content type has a say. An empty kind means unknown, and NotAPictureCause turns that into a
 * reason.
 */
#include "download/MediaType.h"

#include "base/FileDescriptor.h"

#include <QFile>

#include <cstring>

QString MediaTypeOf(const QByteArray& head) {
    // Reads past the end give 0, and has checks the length first, so a short head simply fails to
    // match.
    const auto at = [&](qsizetype i) { return i < head.size() ? static_cast<unsigned char>(head[i]) : 0u; };
    const auto has = [&](qsizetype i, const char* text) {
        const auto n = qsizetype(std::strlen(text));
        return head.size() >= i + n && std::memcmp(head.constData() + i, text, size_t(n)) == 0;
    };
    if (at(0) == 0xFF && at(1) == 0xD8 && at(2) == 0xFF) return QStringLiteral("jpeg");
    if (has(0, "\x89PNG\r\n\x1a\n")) return QStringLiteral("png");
    if (has(0, "GIF87a") || has(0, "GIF89a")) return QStringLiteral("gif");
    if (has(0, "RIFF") && has(8, "WEBP")) return QStringLiteral("webp");
    if (has(0, "BM") && head.size() >= 14) return QStringLiteral("bmp");
    if (has(4, "ftyp")) return has(8, "qt  ") ? QStringLiteral("mov") : QStringLiteral("mp4");
    // A QuickTime file may begin with its other atoms.
    for (const char* atom : {"moov", "mdat", "wide", "free", "skip", "pnot"})
        if (has(4, atom)) return QStringLiteral("mov");
    return {};
}

QString MediaTypeOfFile(const QString& path) {
    // The furthest test needs 14 bytes (bmp), so 32 are enough.
    char head[32];
    size_t got = 0;
    if (!ReadFileHead(QFile::encodeName(path).constData(), head, sizeof head, got)) return {};
    return MediaTypeOf(QByteArray(head, qsizetype(got)));
}

QString NotAPictureCause(const QByteArray& head, const QString& contentType) {
    if (head.isEmpty()) return QStringLiteral("an empty answer");
    // Videos pass here too: mp4 and mov give no cause, just as jpeg does.
    if (!MediaTypeOf(head).isEmpty()) return {};
    return QStringLiteral("not a picture: %1")
        .arg(contentType.isEmpty() ? QStringLiteral("no content type") : contentType);
}
