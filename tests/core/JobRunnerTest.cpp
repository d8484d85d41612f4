// The job runner: one state per job from its start to its end, stops that reach a job wherever it waits, a
// program that is closing starting nothing that runs, and one answer to "is anything running?".
#include "core/JobRunner.h"
#include "core/JobQuestions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A job that waits until it is let go or stopped, and says which.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    bool entered = false;
    void letGo() {
        std::lock_guard g(lock);
        open = true;
        changed.notify_all();
    }
    void waitEntered() {
        std::unique_lock g(lock);
        changed.wait(g, [this] { return entered; });
    }
};

struct GateRequest {
    static constexpr JobKind kKind = JobKind::Verify;
    Gate* gate = nullptr;
    StopToken* keepToken = nullptr; // the job's token, copied out for a reader that outlives the job
};

struct GateResult {
    bool stopped = false;
    std::thread::id thread;
};

struct GateEvents {};

GateResult RunJob(const GateRequest& request, GateEvents&, JobQuestions&, StopToken stop) {
    std::unique_lock g(request.gate->lock);
    if (request.keepToken) *request.keepToken = stop;
    request.gate->entered = true;
    request.gate->changed.notify_all();
    // A stop is a flag: looked at now and then, as the jobs' transfers do.
    while (!request.gate->open && !stop.stopRequested())
        request.gate->changed.wait_for(g, std::chrono::milliseconds(5));
    return {stop.stopRequested(), std::this_thread::get_id()};
}

class Runner : public ::testing::Test {
protected:
    JobRunner runner;
    GateEvents events;
    NoOneToAsk nobody;
};

TEST_F(Runner, AJobRunsOnItsOwnThreadAndIsRunningUntilItEnds) {
    Gate gate;
    const JobHandle<GateResult> job = runner.start(GateRequest{&gate}, events, nobody);
    ASSERT_TRUE(job.valid());
    gate.waitEntered();
    EXPECT_TRUE(job.running());
    EXPECT_TRUE(runner.anyRunning());
    EXPECT_TRUE(runner.running(JobKind::Verify));
    EXPECT_FALSE(runner.running(JobKind::Download));
    gate.letGo();
    const GateResult& result = job.result(); // waits for the end
    EXPECT_FALSE(result.stopped);
    EXPECT_NE(result.thread, std::this_thread::get_id());
    EXPECT_FALSE(job.running());
    EXPECT_FALSE(runner.anyRunning());
}

TEST_F(Runner, AStopReachesTheJobAndOnlyThatJob) {
    Gate first, second;
    const JobHandle<GateResult> a = runner.start(GateRequest{&first}, events, nobody);
    const JobHandle<GateResult> b = runner.start(GateRequest{&second}, events, nobody);
    first.waitEntered();
    second.waitEntered();
    a.stop();
    EXPECT_TRUE(a.result().stopped);
    EXPECT_TRUE(b.running());
    EXPECT_FALSE(b.stopRequested());
    second.letGo();
    EXPECT_FALSE(b.result().stopped);
    // A second stop of an ended job leaves it ended.
    a.stop();
    EXPECT_FALSE(a.running());
}

TEST_F(Runner, ClosingStopsEveryJobAndWhatStartsAfterwardsBeginsStopped) {
    Gate running, later;
    const JobHandle<GateResult> a = runner.start(GateRequest{&running}, events, nobody);
    running.waitEntered();
    runner.close();
    runner.waitAll();
    EXPECT_TRUE(a.result().stopped);
    EXPECT_FALSE(runner.anyRunning());
    const JobHandle<GateResult> b = runner.start(GateRequest{&later}, events, nobody);
    ASSERT_TRUE(b.valid());
    EXPECT_TRUE(b.result().stopped); // never let go: the stop was there from its start
}

TEST_F(Runner, TheEndIsToldOnTheJobsThreadOnceItNoLongerRuns) {
    std::mutex lock;
    std::vector<std::pair<JobKind, bool>> told; // kind, and whether anything still ran
    runner.setJobEnded([&](JobKind kind) {
        const bool stillRunning = runner.running(kind);
        std::lock_guard g(lock);
        told.emplace_back(kind, stillRunning);
    });
    Gate gate;
    gate.letGo();
    runner.start(GateRequest{&gate}, events, nobody).wait();
    runner.waitAll(); // the thread that tells is joined
    std::lock_guard g(lock);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, JobKind::Verify);
    EXPECT_FALSE(told[0].second);
}

// A read-ahead or a transfer may still hold the job's token when the job and its runner are gone.
TEST_F(Runner, ATokenOutlivesItsJobAndReadsStopped) {
    StopToken kept;
    {
        JobRunner own;
        Gate gate;
        const auto job = own.start(GateRequest{&gate, &kept}, events, nobody);
        gate.waitEntered();
        EXPECT_FALSE(kept.stopRequested());
        gate.letGo();
        job.wait();
    }
    EXPECT_TRUE(kept.stopRequested()); // an ended job's token says stop
    EXPECT_NE(kept.flag()->load(), 0);
    EXPECT_FALSE(StopToken().stopRequested()); // nobody stops a default token
}

TEST_F(Runner, AHandleOfAJobThatNeverStartedIsIdle) {
    const JobHandle<GateResult> none;
    EXPECT_FALSE(none.valid());
    EXPECT_FALSE(none.running());
    none.stop();
    none.wait();
    EXPECT_FALSE(none.result().stopped);
}

} // namespace
