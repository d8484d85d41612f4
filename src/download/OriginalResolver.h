// Original-picture pages fetched by several workers at once, handed back strictly in the order they were
// added: the caller sees the same sequence as walking them one after another, only sooner.
#pragma once

#include "base/ReadAhead.h"

#include <QString>

#include <atomic>
#include <functional>
#include <utility>

class OriginalResolver {
public:
    // fetch runs on the workers: the page's text, or false when it could not be fetched. It is given the
    // resolver's own stop flag, set by a stop of the job or when the resolver is dropped.
    using Fetch = std::function<bool(const QString& url, const std::atomic<uint8_t>* abort, QString& text)>;
    OriginalResolver(int workers, const std::atomic<uint8_t>* jobStop, Fetch fetch);
    // Transfers still in flight are abandoned when the resolver is dropped.

    // Returns the entry's index: entries are numbered in the order they are added, over the resolver's life.
    size_t add(const QString& url);
    // Waits for entry i (in the order of add) and returns whether it arrived; false also after a stop.
    bool take(size_t i, QString& text);

private:
    Fetch m_fetch;
    ReadAhead<std::pair<bool, QString>> m_work;
};
