/*
 * Cuts a text into trimmed words once, then looks for them anywhere in a title; without words,
 * nothing is skipped.
 */
#include "core/SkipTitles.h"

SkipTitles::SkipTitles(const QString& text) {
    for (const QString& part : text.split(u'|')) {
        const QString word = part.trimmed();
        if (!word.isEmpty()) m_words.append(word);
    }
}

bool SkipTitles::skips(const QString& title) const {
    for (const QString& word : m_words)
        if (title.contains(word, Qt::CaseInsensitive)) return true;
    return false;
}
