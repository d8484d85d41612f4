/*
 * Turns a written album list into number ranges and answers questions about them against a list of
 * a given length. parse has to return true first, since the ranges read before a bad part stay
 * stored. Numbers are 1-based inside, and indexesUpTo converts them to 0-based.
 */
#include "cli/AlbumSelection.h"

#include <algorithm>

namespace {

bool ParseNumber(const QString& text, int& number) {
    bool ok = false;
    number = text.trimmed().toInt(&ok); // false past the range of int: no overflow
    return ok && number >= 1;
}

} // namespace

bool AlbumSelection::parse(const QString& text) {
    m_ranges.clear();
    for (const QString& part : text.split(u',')) {
        const QStringList ends = part.split(u'-');
        int first = 0, last = 0;
        // Splitting an empty text still yields one empty part, which fails here, as does "-3".
        if (ends.size() > 2 || !ParseNumber(ends[0], first)) return false;
        last = first;
        if (ends.size() == 2 && (!ParseNumber(ends[1], last) || last < first)) return false;
        m_ranges.emplace_back(first, last);
    }
    return !m_ranges.empty();
}

bool AlbumSelection::contains(int number) const {
    return std::any_of(m_ranges.begin(), m_ranges.end(),
                       [number](const auto& r) { return number >= r.first && number <= r.second; });
}

QList<int> AlbumSelection::indexesUpTo(int count) const {
    QList<int> indexes;
    std::vector<bool> taken(static_cast<size_t>(std::max(count, 0)), false);
    for (const auto& [first, last] : m_ranges) {
        // last is cut to count first, so the loop ends however large the range was written.
        for (int n = first; n <= std::min(last, count); ++n) {
            // "3-5,4" names 4 twice; the second is dropped.
            if (taken[size_t(n - 1)]) continue;
            taken[size_t(n - 1)] = true;
            indexes.append(n - 1);
        }
    }
    return indexes;
}

QStringList AlbumSelection::partsBeyond(int count) const {
    QStringList parts;
    for (const auto& [first, last] : m_ranges) {
        if (last <= count) continue;
        // Cuts off what the list does have: with count 8, "3-12" gives "9-12" and "3-9" gives "9".
        const int from = std::max(first, count + 1);
        parts.append(from == last ? QString::number(last) : QStringLiteral("%1-%2").arg(from).arg(last));
    }
    return parts;
}
