/*
 * Waits for SIGINT and SIGTERM on a thread of its own and passes the first one to the attached
 * runner, or ends the program when there is none.
 */
#include "cli/StopSignals.h"

#include "cli/CliJobEvents.h"
#include "cli/CliTexts.h"
#include "cli/ExitStatus.h"
#include "core/JobRunner.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace StopSignals {

namespace {

std::atomic<bool> g_requested{false};
std::mutex g_lock; // guards the two below: Attach(nullptr) returns only when no signal is using the runner
JobRunner* g_runner = nullptr;
bool g_quiet = false;

} // namespace

void Start() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    // New threads inherit this mask. One that left a signal unblocked could receive it and end the
    // program by the default action, before sigwait sees it.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int presses = 0;
        for (;;) {
            int sig = 0;
            if (sigwait(&set, &sig) != 0) return;
            if (++presses > 1) _exit(130);
            // Set before the runner is closed, so a command whose job ends through the close
            // already finds Requested() true.
            g_requested = true;
            std::lock_guard guard(g_lock);
            if (!g_runner) _exit(kExitEndedEarly);
            if (!g_quiet) ErrorLine(CliText::Stopping());
            g_runner->close();
        }
    }).detach();
}

void Attach(JobRunner* runner, bool quiet) {
    std::lock_guard guard(g_lock);
    g_runner = runner;
    g_quiet = quiet;
}

bool Requested() {
    return g_requested.load();
}

} // namespace StopSignals
