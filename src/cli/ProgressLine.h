// The single progress line on a terminal: pictures done of those known so far, albums done of those
// selected, and bytes per second, over the whole job.
#pragma once

#include <atomic>
#include <thread>

class CliJobHost;

// Reads the counts the job reports to the host, never the texts.
class ProgressLine {
public:
    ProgressLine(CliJobHost& host, bool shown);
    ~ProgressLine();

private:
    void run();
    CliJobHost& m_host;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
