// Restores the fixed texts the program keeps enciphered (hex under a key text) or scrambled (shifted bytes).
#pragma once

#include <QByteArray>
#include <QString>

enum : int {
    HIDDEN_DECIPHER = 0,
    HIDDEN_ENCIPHER = 1,
};

QString DecodeHiddenText(const QString& text, int direction, const QString& keyText);
// Deciphers under the configured key text.
QString DecodeHiddenText(const QString& cipherText);
QString ShiftText(const QString& text, int base, int step);
// direction 1: bytes -> upper-case hex digits of each byte's complement; 0: the reverse.
QByteArray ComplementHex(const QByteArray& bytes, int direction);
