/*
 * Runs each job on a thread of its own and lists it until it has ended and its thread handle was
 * taken for joining. The thread runs the body, marks the job ended, then calls the callback; a
 * later launch() or waitAll() joins it. m_lock guards the list, the closed flag and the thread
 * handles, while each job's own lock serves its waiters.
 */
#include "core/JobRunner.h"

#include <algorithm>
#include <system_error>

void RunningJob::stop() {
    uint8_t running = kRunning;
    m_state.compare_exchange_strong(running, kStopping);
}

void RunningJob::wait() const {
    std::unique_lock guard(m_lock);
    m_ended.wait(guard, [this] { return m_state.load() == kEnded; });
}

void RunningJob::end() {
    {
        // Without the lock, a waiter that had just seen the job running could miss the notify and
        // sleep on.
        std::lock_guard guard(m_lock);
        m_state = kEnded;
    }
    m_ended.notify_all();
}

JobRunner::~JobRunner() {
    close();
    waitAll();
}

bool JobRunner::launch(const std::shared_ptr<RunningJob>& job, std::function<void()> body) {
    std::vector<std::thread> ended;
    {
        std::lock_guard guard(m_lock);
        // The threads of jobs that ended are joined now: each has nothing left to do.
        for (auto it = m_jobs.begin(); it != m_jobs.end();) {
            if ((*it)->running()) {
                ++it;
                continue;
            }
            ended.push_back(std::move((*it)->m_thread));
            it = m_jobs.erase(it);
        }
        // After close() the body still runs, but its token reads stop from the start.
        if (m_closed) job->stop();
        try {
            // The captured job keeps alive the object that start()'s body reaches by raw pointer.
            job->m_thread = std::thread([this, job, body = std::move(body)] {
                body();
                job->end();
                if (m_jobEnded) m_jobEnded(job->kind());
            });
        } catch (const std::system_error&) {
            job->end();
            return false;
        }
        m_jobs.push_back(job);
    }
    // Joined with m_lock released: such a thread may still be in the callback, which would
    // deadlock if it called anyRunning().
    for (std::thread& t : ended)
        if (t.joinable()) t.join();
    return true;
}

bool JobRunner::anyRunning() const {
    std::lock_guard guard(m_lock);
    return std::any_of(m_jobs.cbegin(), m_jobs.cend(), [](const auto& j) { return j->running(); });
}

bool JobRunner::running(JobKind kind) const {
    std::lock_guard guard(m_lock);
    return std::any_of(m_jobs.cbegin(), m_jobs.cend(),
                       [kind](const auto& j) { return j->kind() == kind && j->running(); });
}

void JobRunner::stopAll() {
    std::lock_guard guard(m_lock);
    for (const auto& j : m_jobs)
        j->stop();
}

void JobRunner::close() {
    std::lock_guard guard(m_lock);
    m_closed = true;
    for (const auto& j : m_jobs)
        j->stop();
}

void JobRunner::waitAll() {
    // Repeats because a job may be launched while the lock is free for joining.
    for (;;) {
        std::vector<std::thread> threads;
        {
            std::lock_guard guard(m_lock);
            // Jobs stay listed until their thread is joined: meanwhile they still count as running.
            std::erase_if(m_jobs, [](const auto& j) { return !j->running() && !j->m_thread.joinable(); });
            if (m_jobs.empty()) return;
            for (const auto& j : m_jobs)
                if (j->m_thread.joinable()) threads.push_back(std::move(j->m_thread));
        }
        for (std::thread& t : threads)
            t.join();
        if (threads.empty()) std::this_thread::yield(); // another waiter joins them
    }
}
