// The worker pool: downloads the pictures of the picture list, at most W at a time, in list order.
#pragma once

#include <thread>

class CoreState;
class JobHost;

// Starts the pool thread for the current picture list; false when it could not be started.
bool StartDownPool(CoreState& state, JobHost& host, std::thread& pool);
// The pool: returns when every worker has ended (after a stop too), so nothing reads the picture
// list after it returns.
int DownPicFunc(CoreState& state, JobHost& host);
// One picture: primary address, then the fallback when nothing arrived.
int DownOnePicFunc(CoreState& state, int index);
