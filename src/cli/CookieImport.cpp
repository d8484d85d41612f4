#include "cli/CookieImport.h"

#include "cli/CliJobHost.h"
#include "net/CookieStore.h"

#include <QFile>

#include <cstdio>

int ImportCookieFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    int number = 0;
    QList<Cookie> taken;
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
        taken.append(c);
    }
    // Once for the whole file: the store is merged and written one time, and the domains are the user's.
    CookieStore::Shared().addKept(taken);
    return static_cast<int>(taken.size());
}
