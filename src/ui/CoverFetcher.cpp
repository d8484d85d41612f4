/*
 * Runs album cover requests on worker threads that share one queue, guarded by a single lock. A
 * request is queued and wakes a worker, which loads or downloads the picture outside the lock,
 * scales it and posts the result back to the thread the object lives in. Reordering and dropping
 * act on the queue under that same lock; a transfer already running is reached through its
 * worker's stop flag.
 */
#include "ui/CoverFetcher.h"

#include "net/HttpFetch.h"
#include "site/StoreHeaders.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <climits>

CoverFetcher::CoverFetcher(const QString& cacheFolder, int threads, QObject* parent)
    : QObject(parent), m_folder(cacheFolder) {
    // The flags are made in a loop of their own because growing the vector could move its elements
    // while a thread already started looks up its flag.
    for (int i = 0; i < threads; ++i)
        m_stops.push_back(std::make_unique<std::atomic<uint8_t>>(0));
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this, i] { work(*m_stops[size_t(i)]); });
}

CoverFetcher::~CoverFetcher() {
    {
        std::lock_guard guard(m_lock);
        m_jobs.clear();
        // Set under the lock so that a worker can't test the wait condition, miss the change and
        // then sleep through the wake-up, which would leave join waiting.
        m_closing = 1;
        for (auto& stop : m_stops)
            *stop = 1;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void CoverFetcher::request(int generation, int albumIndex, const QString& address, const QString& referer,
                           bool cached) {
    if (address.isEmpty()) {
        emit ready(generation, albumIndex, QImage());
        return;
    }
    {
        std::lock_guard guard(m_lock);
        m_jobs.push_back({generation, albumIndex, address, referer, cached});
    }
    m_wake.notify_one();
}

void CoverFetcher::prioritise(const QList<int>& albumIndexes) {
    std::lock_guard guard(m_lock);
    QHash<int, int> rank;
    for (int i = 0; i < albumIndexes.size(); ++i)
        rank.insert(albumIndexes[i], i);
    // Albums not in the list rank as INT_MAX and go last, and the stable sort keeps equals in
    // order: queued 0, 1, 2, 3, 4 with 3, 1 asked for becomes 3, 1, 0, 2, 4.
    std::stable_sort(m_jobs.begin(), m_jobs.end(), [&rank](const Job& a, const Job& b) {
        return rank.value(a.albumIndex, INT_MAX) < rank.value(b.albumIndex, INT_MAX);
    });
}

void CoverFetcher::dropQueued() {
    std::lock_guard guard(m_lock);
    m_jobs.clear();
    for (auto& stop : m_stops)
        *stop = 1;
}

QImage CoverFetcher::fetch(const Job& job, const std::atomic<uint8_t>& stop) {
    QDir().mkpath(m_folder);
    const QString path = QStringLiteral("%1/%2.jpg").arg(m_folder).arg(job.albumIndex);
    if (job.cached) { // scrolled back into view: no second request for it
        const QImage image(path);
        if (!image.isNull())
            return image.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    FetchRequest req(job.address, path, 20000);
    req.abortFlag = &stop;
    req.totalTimeoutMs = kTimeLimitMs;
    req.maxSizeKb = kMaxKb;
    // Only a store's covers come with a Referer: they get a browser's headers.
    if (!job.referer.isEmpty()) req.headers = StorePictureHeaders(job.referer);
    if (!FetchUrl(req).ok()) return {};
    QImage image(path);
    if (image.isNull()) return {};
    return image.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void CoverFetcher::work(std::atomic<uint8_t>& stop) {
    for (;;) {
        Job job;
        {
            std::unique_lock guard(m_lock);
            m_wake.wait(guard, [this] { return m_closing.load() || !m_jobs.empty(); });
            if (m_closing.load()) return;
            job = m_jobs.front();
            m_jobs.pop_front();
            stop = 0; // taken after the last drop: this request is wanted
        }
        const QImage image = fetch(job, stop);
        if (m_closing.load()) return;
        // A request cut short by dropQueued still reports here, so the receiver has to go by the
        // generation.
        QMetaObject::invokeMethod(
            this, [this, job, image] { emit ready(job.generation, job.albumIndex, image); },
            Qt::QueuedConnection);
    }
}
