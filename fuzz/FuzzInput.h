// Splits a fuzz input into texts: UTF-8, pieces separated by the byte 0x01.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// Pads with empty texts, so callers may index up to pieces - 1; extra pieces stay in the list.
inline QStringList FuzzTexts(const uint8_t* data, size_t size, int pieces) {
    QStringList out = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(QChar(1));
    while (out.size() < pieces)
        out.append(QString());
    return out;
}

// A trap ends the process at the failed check, which the fuzzer reports as a crash; unlike assert,
// it also works with NDEBUG.
#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond)) __builtin_trap();                                                                       \
    } while (0)
