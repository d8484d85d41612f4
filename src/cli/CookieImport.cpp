#include "cli/CookieImport.h"

#include "cli/CliTexts.h"
#include "cli/Terminal.h"
#include "net/CookieStore.h"

#include <QFile>

int ImportCookieFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // Read to the end first: a pipe (--cookies <(...), /dev/stdin) may have nothing yet without being at
    // its end.
    const QList<QByteArray> lines = f.readAll().split('\n');
    QList<Cookie> cookies;
    int number = 0;
    for (const QByteArray& raw : lines) {
        ++number;
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || (line.startsWith('#') && !line.startsWith("#HttpOnly_"))) continue;
        Cookie c;
        if (!Cookie::fromNetscapeLine(line, c)) {
            // The line itself is not printed: it may hold a secret.
            ErrorLine(CliText::NotACookieLine(path, number));
            continue;
        }
        cookies.append(c);
    }
    // One write of the store for the whole file, however long.
    CookieStore::Shared().addKept(cookies); // the domains are the user's from now on
    return static_cast<int>(cookies.size());
}
