// The titles of notice albums ("Contact Us", "Purchase Notice") that a store keeps at the top of its list: an
// album whose title holds one of the words is never new, so nothing picks it as new.
#pragma once

#include <QString>
#include <QStringList>

class SkipTitles {
public:
    SkipTitles() = default;
    // "|"-separated words; blanks around a word and empty words are dropped.
    explicit SkipTitles(const QString& text);
    // Whether the title holds one of the words, in any case.
    bool skips(const QString& title) const;
    bool isEmpty() const { return m_words.isEmpty(); }

private:
    QStringList m_words;
};
