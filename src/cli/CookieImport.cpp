#include "cli/CookieImport.h"

#include "cli/CliTexts.h"
#include "cli/Terminal.h"
#include "net/CookieStore.h"

#include <QFile>

int ImportCookieFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    QList<Cookie> cookies;
    int number = 0;
    while (!f.atEnd()) {
        ++number;
        const QByteArray line = f.readLine().trimmed();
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
    CookieStore::Shared().addAll(cookies);
    return static_cast<int>(cookies.size());
}
