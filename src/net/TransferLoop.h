// Every transfer of the process on one thread and one set of connections: libcurl's multi interface keeps a
// connection per host and, over HTTP/2, runs the pictures, pages and covers of all threads as streams of it.
// A caller either hands its handle over and waits for its end, or is told of the end on the loop's thread.
//
// The loop also holds each host to its number of transfers in flight (net/TransfersPerHost.h).
#pragma once

#include "net/TransfersPerHost.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// What the loop knows of a transfer besides its handle.
struct LoopTransfer {
    std::string host;                            // "scheme://host:port": the transfers one limit covers
    const std::atomic<uint8_t>* abort = nullptr; // a transfer still waiting for room ends at once when set
    bool timedOut = false; // set by the handle's callbacks (on the loop's thread): a sign of trouble
    // A page the other transfers wait for (a list or album page): it goes before the pictures waiting for
    // room, which would otherwise keep their own next pictures waiting.
    bool ahead = false;
    // When it left the wait for room and was sent (set on the loop's thread): its time limits count from
    // then.
    std::chrono::steady_clock::time_point started;
    // Set by the handle's callbacks under a rate limit: receiving pauses until then, while the shared rate
    // pays for the bytes it took (the loop pauses and resumes it; other transfers go on).
    std::chrono::steady_clock::time_point pausedUntil;
    bool paused = false; // the loop's own
};

// Runs the handle's transfer as curl_easy_perform would and returns its result. The handle's callbacks run
// on the loop's thread while the caller waits; the caller owns the handle again when this returns.
CURLcode PerformOnLoop(CURL* easy, LoopTransfer& transfer);
// Runs the handle's transfer and returns at once; `ended` runs on the loop's thread with its result, after
// which the caller owns the handle again. `ended` must not wait: it hands the end to the caller's thread.
void StartOnLoop(CURL* easy, LoopTransfer& transfer, std::function<void(CURLcode)> ended);
// Runs the handle's transfer without anyone waiting for it; the loop cleans the handle up at its end.
void StartOnLoop(CURL* easy, const std::string& host);
// While one lives, the transfers this thread starts with StartOnLoop and an `ended` reach the loop together
// when it goes, with one wake-up of the loop instead of one each. A transfer the thread waits for
// (PerformOnLoop) goes at once.
class LoopBatch {
public:
    LoopBatch();
    ~LoopBatch();
    LoopBatch(const LoopBatch&) = delete;
    LoopBatch& operator=(const LoopBatch&) = delete;
};
