// Just enough HTML reading for today's photo-site pages: start tags found by a class token, their
// attributes with entities decoded, and the text that follows a tag.
#pragma once

#include <QHash>
#include <QString>

struct HtmlTag {
    qsizetype begin = -1;               // the "<"
    qsizetype end = -1;                 // just past the ">"
    QString name;                       // lower case
    QHash<QString, QString> attributes; // lower-case names, decoded values

    QString attribute(const QString& name) const { return attributes.value(name); }
    bool has(const QString& name) const { return attributes.contains(name); }
    bool hasClass(const QString& token) const;
};

// Every named and numeric character reference decoded; an unknown one stays as it is.
QString DecodeHtmlText(const QString& text);

// The next start tag at or after from (name empty: any tag) whose class holds every token; scripts,
// styles and comments are skipped. False when there is none.
bool FindTag(const QString& html, qsizetype from, const QString& name, const QStringList& classTokens,
             HtmlTag& tag);
// The text from the tag's end to the next "<", decoded and trimmed.
QString TextAfter(const QString& html, const HtmlTag& tag);
