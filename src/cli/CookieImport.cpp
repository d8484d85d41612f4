#include "cli/CookieImport.h"

#include "cli/CliJobHost.h"
#include "net/CookieStore.h"

#include <QFile>

#include <cstdio>

int ImportCookieFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    int taken = 0, number = 0;
    while (!f.atEnd()) {
        ++number;
        const QByteArray line = f.readLine().trimmed();
        if (line.isEmpty() || (line.startsWith('#') && !line.startsWith("#HttpOnly_"))) continue;
        Cookie c;
        if (!Cookie::fromNetscapeLine(line, c)) {
            // The line itself is not printed: it may hold a secret.
            std::fprintf(stderr, "%s:%d: not a cookie line, skipped\n", Printable(path).toUtf8().constData(),
                         number);
            continue;
        }
        CookieStore::Shared().add(c);
        ++taken;
    }
    return taken;
}
