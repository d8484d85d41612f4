// How a job learns that it is to stop: a token it reads, from a source its owner holds. A stop ends the
// transfers in flight and any further try at once; the job then ends by itself. A token keeps its flag alive,
// so a reader that outlives the job never reads freed memory.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

class StopToken {
public:
    // A token nobody stops.
    StopToken() = default;
    explicit StopToken(std::shared_ptr<const std::atomic<uint8_t>> flag) : m_flag(std::move(flag)) {}

    bool stopRequested() const { return flag()->load() != 0; }
    // For the transfers and read-aheads, which end at once when it is not 0.
    const std::atomic<uint8_t>* flag() const {
        static const std::atomic<uint8_t> never{0};
        return m_flag ? m_flag.get() : &never;
    }

private:
    std::shared_ptr<const std::atomic<uint8_t>> m_flag;
};

// A stop of one's own (a test, a job that stops a part of itself).
class StopSource {
public:
    void requestStop() { m_flag->store(1); }
    bool stopRequested() const { return m_flag->load() != 0; }
    StopToken token() const { return StopToken(m_flag); }

private:
    std::shared_ptr<std::atomic<uint8_t>> m_flag = std::make_shared<std::atomic<uint8_t>>(0);
};
