// Reads ini files the way the platform's private-profile reads did: sections and keys without regard
// to case, whole values of any length, a default for what is missing.
#pragma once

#include <QString>

#include <cstdint>

class IniReader {
public:
    explicit IniReader(const QString& path);
    virtual ~IniReader() = default;

    QString ReadText(const QString& section, const QString& key, const QString& defaultValue) const;
    // At most the first 64 characters, converted as an unsigned decimal number ("-5" wraps to 2^32 - 5,
    // "abc" is 0); an empty value gives the default.
    uint32_t ReadNumber(const QString& section, const QString& key, uint32_t defaultValue) const;

private:
    bool find(const QString& section, const QString& key, QString& value) const;
    QString m_path;
    QString m_text; // read once; UTF-8 (with or without BOM), UTF-16LE with BOM, else GBK
    bool m_loaded = false;
};

// The standard library's unsigned conversion: blanks skipped, optional sign, digits up to the first other.
uint32_t UnsignedDecimal(const QString& text);
