// Restores the fixed texts the program keeps enciphered (hex under a key text) or scrambled (shifted bytes).
#pragma once

#include <QByteArray>
#include <QString>

QString EncipherText(const QString& plainText, const QString& keyText);
QString DecipherText(const QString& cipherText, const QString& keyText);
// Under the configured key text.
QString EncipherText(const QString& plainText);
QString DecipherText(const QString& cipherText);
QString ShiftText(const QString& text, int base, int step);
// direction 1: bytes -> upper-case hex digits of each byte's complement; 0: the reverse.
QByteArray ComplementHex(const QByteArray& bytes, int direction);
