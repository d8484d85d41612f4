// Every transfer of the process on one thread and one set of connections: libcurl's multi interface keeps a
// connection per host and, over HTTP/2, runs the pictures, pages and covers of all threads as streams of it.
// Callers keep their blocking call: each hands its handle over and waits for its end.
#pragma once

#include <curl/curl.h>

// Runs the handle's transfer as curl_easy_perform would and returns its result. The handle's callbacks run
// on the loop's thread while the caller waits; the caller owns the handle again when this returns.
CURLcode PerformOnLoop(CURL* easy);
// Runs the handle's transfer without anyone waiting for it; the loop cleans the handle up at its end.
void StartOnLoop(CURL* easy);
