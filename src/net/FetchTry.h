// One try of a request on the transfer loop with no thread waiting for it: the asking thread sets it up (the
// handle, the cookies, the body's file), the loop runs it and says when it ended, and the asking thread
// finishes it (the cookies the site set, the file's name) when it gets to it. A pool of many pictures thus
// needs no thread for each picture in flight.
#pragma once

#include "net/HttpFetch.h"

#include <functional>
#include <memory>

class FetchTry {
public:
    // The request must outlive the try.
    explicit FetchTry(FetchRequest& request);
    // A try that started must have been finished: until then the loop holds it.
    ~FetchTry();
    FetchTry(const FetchTry&) = delete;
    FetchTry& operator=(const FetchTry&) = delete;

    // Hands the try to the loop; `ended` runs once on the loop's thread when it ends and must only hand
    // that on. False when it could not start (no address, no file): finish() then says why at once.
    bool start(std::function<void()> ended);
    // After `ended` (or a start that failed), on the asking thread: the try's result.
    FetchResult finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};
