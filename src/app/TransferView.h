// The download as the window shows it: the grid's "状态" column, the progress bar under the grid with the
// speed and the time left, the percentage in the window title, and at the end the summary line with
// "打开文件夹" and "重试失败". Fed on the GUI thread by the window's job controller, from a download's start
// to its end.
#pragma once

#include "core/DownloadEvents.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <deque>

class AlbumGrid;
class QTimer;
class QLabel;
class QProgressBar;
class QWidget;

struct TransferWidgets {
    AlbumGrid* grid = nullptr;
    QProgressBar* bar = nullptr;
    QLabel* summary = nullptr;
    QLabel* folderLink = nullptr;
    QLabel* retryLink = nullptr;
    QWidget* window = nullptr; // its title carries the percentage
};

class TransferView : public QObject {
    Q_OBJECT
public:
    TransferView(const TransferWidgets& widgets, QObject* parent = nullptr);

    // A download starts with these albums (indexes into the album list, in job order) and the picture
    // counts the listing gave them (0 or less: not known).
    void begin(const QList<int>& albums, const QList<int>& listedCounts);
    void progress(const DownloadProgress& p);
    void albumFinished(const AlbumOutcome& o);
    // The job ended; folder is where its albums went, failed the pictures that did not arrive.
    void end(bool stopped, const QString& folder, int failed);
    // A listing starts: the last job's traces go.
    void clear();
    // "检查文件" found files of the album missing or damaged: its state says so (it is no longer complete).
    void albumDamaged(int album, int files);

    qint64 lastJobMs() const { return m_lastJobMs; }
    // Albums of the last job that had pictures fail, in job order.
    QList<int> failedAlbums() const { return m_failedAlbums; }
    QString summaryText() const;

    static QString StateText(const AlbumOutcome& o);
    // "1.5 MB/s", "剩余 2分05秒" and the like.
    static QString SpeedText(double bytesPerSecond);
    static QString DurationText(qint64 seconds);

signals:
    void openFolderRequested(const QString& folder);
    void retryRequested(const QList<int>& albums);

private:
    // whole: the state's whole cause, shown as its tooltip.
    void setState(int album, const QString& text, const QString& whole = {});
    void showBar(const DownloadProgress& p);
    void takeSample();
    void showAlbumProgress(int album);
    void setTitlePercent(int percent);

    TransferWidgets m_w;
    QString m_baseTitle;
    QList<int> m_albums;      // in job order
    QList<int> m_unfinished;  // started, not yet ended, oldest first
    int m_started = 0;        // albums begun
    int m_listedAhead = 0;    // the listing's counts of the albums not begun
    int m_sealedUpTo = 0;     // albums before this position are in m_sealed
    QHash<int, int> m_listed; // pictures per album as the listing counted them
    QSet<int> m_sealed;       // albums read to their end: their pictures found are all there are
    QHash<int, int> m_found;  // pictures found per album
    QHash<int, int> m_done;   // of those, the ones that ended
    QHash<int, int> m_items;  // items its pages held so far: pictures and those left out
    QElapsedTimer m_clock;
    // Speed and time left from the last seconds only: a job that waits (a question, a slow page) shows none.
    struct Sample {
        qint64 ms, bytes;
        int done;
    };
    std::deque<Sample> m_samples;
    QTimer* m_tick;
    qint64 m_lastJobMs = 0;
    DownloadProgress m_last;
    int m_albumsDone = 0, m_pictures = 0, m_failedPictures = 0, m_protectedSkipped = 0;
    QList<int> m_failedAlbums;
    QString m_folder;
    QString m_summary;
};
