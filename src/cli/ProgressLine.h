// The single progress line on a terminal: pictures done/total and bytes per second.
#pragma once

#include <atomic>
#include <thread>

class CliJobHost;

// Reads the counts the job reports to the host, never the texts.
class ProgressLine {
public:
    explicit ProgressLine(CliJobHost& host);
    ~ProgressLine();

private:
    void run();
    CliJobHost& m_host;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
