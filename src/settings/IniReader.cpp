/*
 * Decodes the whole file once in the constructor and answers each read by scanning the decoded
 * text again from the top. Both read methods go through find(), where the first matching key wins,
 * even if its section appears in several places. A file that could not be opened leaves m_loaded
 * false, so reads give their defaults; later changes to the file are not seen.
 */
#include "settings/IniReader.h"

#include "text/CodePages.h"

#include <QFile>

#include <algorithm>

IniReader::IniReader(const QString& path) : m_path(path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = f.readAll();
    m_loaded = true;
    // The byte order marks are tested first because they settle the encoding; GBK comes last, as
    // the choice for bytes that fit nothing before it.
    if (bytes.startsWith("\xFF\xFE")) {
        m_text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                    (bytes.size() - 2) / 2);
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_text = QString::fromUtf8(bytes.mid(3));
    } else if (IsUtf8Text(bytes) ||
               std::none_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; })) {
        m_text = QString::fromUtf8(bytes);
    } else {
        m_text = BytesToWide(bytes, CP_GBK); // an ini saved by a Chinese Windows editor
    }
}

bool IniReader::find(const QString& section, const QString& key, QString& value) const {
    if (!m_loaded || section.isEmpty() || key.isEmpty()) return false;
    bool inSection = false;
    const QStringList lines = m_text.split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Without a "]" the rest of the line is the name, so "[abc" still opens section "abc".
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
        value = line.mid(eq + 1).trimmed();
        // The size test keeps a lone quote, which both starts and ends the value, from being
        // stripped to nothing. One pair is removed, and blanks inside it stay.
        if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"')) ||
                                  (value.startsWith(u'\'') && value.endsWith(u'\''))))
            value = value.mid(1, value.size() - 2);
        return true;
    }
    return false;
}

QString IniReader::ReadText(const QString& section, const QString& key, const QString& defaultValue) const {
    QString value;
    // A key that is present but empty gives an empty text here, not the default, unlike
    // ReadNumber().
    return find(section, key, value) ? value : defaultValue;
}

uint32_t UnsignedDecimal(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    uint64_t v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        v = v * 10 + (text[i].unicode() - u'0');
        // Stopping here also keeps v from overflowing its 64 bits on long digit runs. The sign is
        // not applied: "-4294967296" gives 4294967295 too.
        if (v > 0xFFFFFFFFull) return 0xFFFFFFFFu; // out of range saturates, as the conversion does
    }
    const uint32_t r = static_cast<uint32_t>(v);
    return negative ? 0u - r : r;
}

uint32_t IniReader::ReadNumber(const QString& section, const QString& key, uint32_t defaultValue) const {
    QString value;
    if (!find(section, key, value) || value.isEmpty()) return defaultValue;
    return UnsignedDecimal(value.left(64));
}
