// "--albums 1,3-5": album numbers as "list" prints them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class AlbumSelection {
public:
    // False on a malformed list: an empty part, a number outside 1..2147483647, a range that runs backwards.
    // Ranges are kept as written, never spelled out, so any range costs the same.
    bool parse(const QString& text);

    bool contains(int number) const;
    // The album indexes (0-based) of the numbers up to count, in the order written, each once.
    QList<int> indexesUpTo(int count) const;
    // The parts of the list past count, as "7" or "9-12".
    QStringList partsBeyond(int count) const;

private:
    std::vector<std::pair<int, int>> m_ranges; // first, last; 1-based
};
