// The one owner of the running jobs of a process. A front end hands it a request (ListRequest,
// DownloadRequest, SyncRequest, VerifyRequest) with the job's events and questions; it runs the job on a
// thread of its own, keeps the job's one state (running, stopping, ended) and answers "is anything running?"
// for the window's close, Escape and menus and for the command line's signals.
//
// Every job has one entry shape, found by its request's type:
//     Result RunJob(const Request&, Events&, JobQuestions&, StopToken);
// A request names its kind as `static constexpr JobKind kKind`.
#pragma once

#include "core/JobKind.h"
#include "core/StopToken.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class JobQuestions;

// What a front end says when no thread could start for a job (the text every job shares).
constexpr const char* NO_JOB_THREAD_TEXT = "Create thread:GetListFunc failed.";

// One job as the runner keeps it. Its state byte is also its stop: a token reads it as "stop" once the job
// is asked to stop or has ended.
class RunningJob : public std::enable_shared_from_this<RunningJob> {
public:
    explicit RunningJob(JobKind kind) : m_kind(kind) {}
    virtual ~RunningJob() = default;

    JobKind kind() const { return m_kind; }
    bool running() const { return m_state.load() != kEnded; }
    bool stopRequested() const { return m_state.load() != kRunning; }
    // A running job is asked to stop; an ended one stays ended.
    void stop();
    // Returns once the job ended.
    void wait() const;
    StopToken token() {
        return StopToken(std::shared_ptr<const std::atomic<uint8_t>>(shared_from_this(), &m_state));
    }

private:
    friend class JobRunner;
    enum : uint8_t { kRunning = 0, kStopping = 1, kEnded = 2 };
    void end();

    const JobKind m_kind;
    std::atomic<uint8_t> m_state{kRunning};
    mutable std::mutex m_lock;
    mutable std::condition_variable m_ended;
    std::thread m_thread; // the runner's alone, under its lock
};

template <class Result> struct JobRun : RunningJob {
    using RunningJob::RunningJob;
    Result result{}; // written by the job's thread before it ends
};

// A front end's hold on one job it started.
template <class Result> class JobHandle {
public:
    JobHandle() = default;
    explicit JobHandle(std::shared_ptr<JobRun<Result>> job) : m_job(std::move(job)) {}

    // False when the job could not start (no thread).
    bool valid() const { return m_job != nullptr; }
    bool running() const { return m_job && m_job->running(); }
    bool stopRequested() const { return m_job && m_job->stopRequested(); }
    void stop() const {
        if (m_job) m_job->stop();
    }
    // Returns once the job ended (at once when it never started).
    void wait() const {
        if (m_job) m_job->wait();
    }
    // What the job gave back, once it ended (waits for that); a default value when it never started.
    const Result& result() const {
        static const Result none{};
        if (!m_job) return none;
        m_job->wait();
        return m_job->result;
    }

private:
    std::shared_ptr<JobRun<Result>> m_job;
};

class JobRunner {
public:
    JobRunner() = default;
    ~JobRunner(); // stops every job and waits for it
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    // Starts the request's job. events and questions must outlive it.
    template <class Request, class Events>
    auto start(Request request, Events& events, JobQuestions& questions) {
        using Result = decltype(RunJob(request, events, questions, StopToken()));
        auto job = std::make_shared<JobRun<Result>>(Request::kKind);
        JobRun<Result>* run = job.get();
        const bool started = launch(job, [run, request = std::move(request), &events, &questions] {
            run->result = RunJob(request, events, questions, run->token());
        });
        return started ? JobHandle<Result>(std::move(job)) : JobHandle<Result>();
    }

    bool anyRunning() const;
    bool running(JobKind kind) const;
    // Every job that runs is asked to stop.
    void stopAll();
    // As stopAll, and every job started from now on begins stopped: the program is ending.
    void close();
    // Returns once every job ended (after a stop: within about a second).
    void waitAll();
    // Called on a job's thread once it ended (running() is false by then); it must not wait for anything.
    // Set before the first start.
    void setJobEnded(std::function<void(JobKind)> callback) { m_jobEnded = std::move(callback); }

private:
    // Runs body on a thread of its own as the job. False when no thread could start.
    bool launch(const std::shared_ptr<RunningJob>& job, std::function<void()> body);

    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<RunningJob>> m_jobs; // running, or ended with their thread not yet joined
    bool m_closed = false;
    std::function<void(JobKind)> m_jobEnded;
};
