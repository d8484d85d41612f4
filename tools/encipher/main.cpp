// Developer tool: enciphers plain texts so the program can keep its fixed texts out of plain sight.
// Usage: norvale-encipher TEXT...   (one cipher text per line; "-d CIPHER" deciphers)
// The key text comes from NORVALE_CIPHER_KEY or the built-in default; it is never printed.
#include "base/Config.h"
#include "text/HiddenText.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: %s TEXT...  |  %s -d CIPHER...\n", argv[0], argv[0]);
        return 2;
    }
    const bool decipher = std::strcmp(argv[1], "-d") == 0;
    for (int i = decipher ? 2 : 1; i < argc; ++i) {
        const QString in = QString::fromLocal8Bit(argv[i]);
        const QString out = decipher ? DecipherText(in) : EncipherText(in);
        std::printf("%s\n", out.toUtf8().constData());
    }
    return 0;
}
