// Fetches album covers off the GUI thread, a few at a time: each into the cache file of its album, loaded
// and scaled to the thumbnail size. Results come back on the fetcher's (GUI) thread, in any order.
#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CoverFetcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kWidth = 113, kHeight = 120;

    // Covers are cached as cacheFolder/<album index>.jpg (the folder is made when needed).
    CoverFetcher(const QString& cacheFolder, int threads, QObject* parent = nullptr);
    ~CoverFetcher() override; // ends the transfers in flight and waits for the threads

    // generation tells results of an earlier listing apart. An empty address gives a null image at once.
    // referer: sent with the request when set (today's photo host refuses a picture without it).
    // cached: the cover was fetched before in this listing; its cache file is loaded again when it is there.
    void request(int generation, int albumIndex, const QString& address, const QString& referer = {},
                 bool cached = false);
    // The requests of these albums go first, in this order (the rows on screen); the others keep their order.
    void prioritise(const QList<int>& albumIndexes);
    // Requests not yet started are dropped, and the ones in flight end at once (a new listing, a stop).
    void dropQueued();

    // A cover is small: one that takes longer or is larger than this is no cover.
    static constexpr int kTimeLimitMs = 30000;
    static constexpr uint32_t kMaxKb = 4096;

signals:
    // A null image: no cover, a failed fetch, or not a picture.
    void ready(int generation, int albumIndex, const QImage& image);

private:
    struct Job {
        int generation;
        int albumIndex;
        QString address;
        QString referer;
        bool cached = false;
    };
    void work(std::atomic<uint8_t>& stop);
    QImage fetch(const Job& job, const std::atomic<uint8_t>& stop);

    const QString m_folder;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::vector<std::thread> m_threads;
    // One stop flag per thread: dropQueued sets them all, each thread clears its own as it takes a request.
    std::vector<std::unique_ptr<std::atomic<uint8_t>>> m_stops;
    std::atomic<uint8_t> m_closing{0};
};
