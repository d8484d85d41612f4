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
    Walk walk(*this);
    for (int i = walk.next(count, true); i >= 0; i = walk.next(count, true))
        indexes.append(i);
    return indexes;
}

int AlbumSelection::Walk::next(int listed, bool ended) {
    while (m_range < m_ranges.size()) {
        const auto [first, last] = m_ranges[m_range];
        const int n = std::max(first, m_number);
        // Past the listing's end the rest of the range is too, however large it was written.
        if (n > last || (ended && n > listed)) {
            ++m_range;
            m_number = 0;
            continue;
        }
        if (n > listed) return -1;
        m_number = n + 1;
        if (m_taken.size() < size_t(listed)) m_taken.resize(size_t(listed), false);
        if (m_taken[size_t(n - 1)]) continue;
        m_taken[size_t(n - 1)] = true;
        return n - 1;
    }
    return -1;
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
