// The single progress line on a terminal: pictures done of those known so far, albums done of those
// selected, and bytes per second, over the whole job.
#pragma once

#include <atomic>
#include <thread>

class CliJobEvents;

// Reads the counts the job reports to the host, never the texts.
class ProgressLine {
public:
    ProgressLine(CliJobEvents& events, bool shown);
    ~ProgressLine();

private:
    void run();
    CliJobEvents& m_events;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
