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

    // The same indexes as a listing brings its albums: each as soon as the albums up to it are listed.
    class Walk {
    public:
        explicit Walk(const AlbumSelection& selection) : m_ranges(selection.m_ranges) {}
        // The next index among the first `listed` albums; -1 when the next one is past them (ended: the
        // listing ended at `listed`, so none is left).
        int next(int listed, bool ended);
        // Every part was walked: no index follows.
        bool done() const { return m_range >= m_ranges.size(); }

    private:
        const std::vector<std::pair<int, int>>& m_ranges;
        size_t m_range = 0;
        int m_number = 0; // the next number of the range being walked (0: its first)
        std::vector<bool> m_taken;
    };

private:
    std::vector<std::pair<int, int>> m_ranges; // first, last; 1-based
};
