// The single progress line on a terminal: pictures done/total and bytes per second.
#pragma once

#include <atomic>
#include <thread>

class CoreState;

class ProgressLine {
public:
    explicit ProgressLine(CoreState& state);
    ~ProgressLine();

private:
    void run();
    CoreState& m_state;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
