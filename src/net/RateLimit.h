// One byte rate for every transfer of the process (all workers of a job together, pages and pictures), as
// curl's --limit-rate: each body's bytes are taken from one bucket, and a transfer that took more than the
// bucket held waits until the rate has paid for them.
#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>

// 0: no limit (the default).
void SetRateLimit(int64_t bytesPerSecond);
int64_t RateLimit();
// Takes bytes that just arrived; returns until when their transfer is to wait while the rate pays for them
// (now or earlier: no wait; always without a limit).
std::chrono::steady_clock::time_point TakeFromRate(int64_t bytes);

// A rate as curl writes it: bytes a second, or with a suffix k, M or G (1024-based, any case; a fraction such
// as "1.5M" allowed). False for anything else; "0" is no limit.
bool ParseRate(const QString& text, int64_t& bytesPerSecond);
// The rate in that form ("200k", "1M", "0").
QString RateText(int64_t bytesPerSecond);
