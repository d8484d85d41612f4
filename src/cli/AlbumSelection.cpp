#include "cli/AlbumSelection.h"

#include <QStringList>

bool ParseAlbumNumbers(const QString& text, QList<int>& numbers) {
    numbers.clear();
    for (const QString& raw : text.split(u',')) {
        const QString part = raw.trimmed();
        const QStringList ends = part.split(u'-');
        bool okA = false, okB = true;
        const int a = ends.value(0).trimmed().toInt(&okA);
        int b = a;
        if (ends.size() == 2) b = ends[1].trimmed().toInt(&okB);
        if (ends.size() > 2 || !okA || !okB || a < 1 || b < a) return false;
        for (int n = a; n <= b; ++n)
            if (!numbers.contains(n)) numbers.append(n);
    }
    return !numbers.isEmpty();
}
