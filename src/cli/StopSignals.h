// Ctrl-C and SIGTERM, from the first moment of the program: before a job runs a signal ends the program at
// once (nothing is half-done yet: files are written whole or not at all); while one runs it presses the stop
// button; a second signal quits at once.
#pragma once

class JobRunner;

namespace StopSignals {

// First thing in main, before any other thread starts: blocks both signals for every thread and starts
// the thread that waits for them.
void Start();
// From now on a signal stops the jobs of the runner and every job it starts later (nullptr: none any more).
// quiet: no notice.
void Attach(JobRunner* runner, bool quiet);
// Whether a signal came: a job started just after one must be stopped by its starter.
bool Requested();

} // namespace StopSignals
