/*
 * Limits the process's download rate with one bucket of byte credit that may go into debt.
 * TakeFromRate refills it for the time passed, subtracts the bytes that arrived and turns a debt
 * into the moment it will be paid off. SetRateLimit restarts the same shared state under the same
 * lock. ParseRate and RateText only convert between text and bytes a second.
 */
#include "net/RateLimit.h"

#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_lock;              // the bucket's
std::atomic<int64_t> g_rate{0}; // read without the lock on every body chunk and request
double g_tokens = 0;            // bytes the bucket holds now; below zero: owed
Clock::time_point g_filled = Clock::now();

// A quarter of a second's bytes may come at once, so a limit does not cut a transfer into tiny reads.
double Capacity(int64_t rate) {
    return std::max(16.0 * 1024, double(rate) / 4);
}

} // namespace

void SetRateLimit(int64_t bytesPerSecond) {
    std::lock_guard guard(g_lock);
    const int64_t rate = std::max<int64_t>(0, bytesPerSecond);
    g_rate = rate;
    // Starts full and forgets any debt run up at the former rate.
    g_tokens = rate > 0 ? Capacity(rate) : 0;
    g_filled = Clock::now();
}

int64_t RateLimit() {
    return g_rate.load(std::memory_order_relaxed);
}

Clock::time_point TakeFromRate(int64_t bytes) {
    if (g_rate.load(std::memory_order_relaxed) <= 0) return {};
    std::lock_guard guard(g_lock);
    // Read again under the lock: the limit may have been lifted since the check above, and the
    // division below needs a rate above zero.
    const int64_t rate = g_rate.load();
    if (rate <= 0) return {};
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - g_filled).count();
    g_filled = now;
    // The cap applies before the subtraction, so credit is bounded but debt is not. At 100000
    // bytes a second the bucket holds 25000; taking 65000 from a full one leaves -40000, a wait of
    // 0.4 s.
    g_tokens = std::min(Capacity(rate), g_tokens + elapsed * double(rate)) - double(bytes);
    if (g_tokens >= 0) return {};
    return now + std::chrono::duration_cast<Clock::duration>(
                     std::chrono::duration<double>(-g_tokens / double(rate)));
}

bool ParseRate(const QString& text, int64_t& bytesPerSecond) {
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*([kKmMgG]?)\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return false;
    double value = m.captured(1).toDouble();
    const QChar unit = m.captured(2).isEmpty() ? QChar() : m.captured(2)[0].toLower();
    if (unit == u'k') value *= 1024;
    if (unit == u'm') value *= 1024.0 * 1024;
    if (unit == u'g') value *= 1024.0 * 1024 * 1024;
    if (!std::isfinite(value) || value > 1e15) return false;
    bytesPerSecond = int64_t(std::llround(value));
    return true;
}

QString RateText(int64_t rate) {
    if (rate <= 0) return QStringLiteral("0");
    // Only whole multiples get a suffix, so nothing is rounded: 1572864 gives "1536k", not "1.5M".
    if (rate % (1024 * 1024) == 0) return QStringLiteral("%1M").arg(rate / (1024 * 1024));
    if (rate % 1024 == 0) return QStringLiteral("%1k").arg(rate / 1024);
    return QString::number(rate);
}
