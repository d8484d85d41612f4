#include "app/TransferView.h"

#include "core/AlbumCause.h"
#include "ui/AlbumGrid.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>

TransferView::TransferView(const TransferWidgets& widgets, QObject* parent)
    : QObject(parent), m_w(widgets), m_baseTitle(widgets.window->windowTitle()), m_tick(new QTimer(this)) {
    // The bar is written again each second, so figures fall to nothing when nothing arrives.
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, [this] {
        takeSample();
        showBar(m_last);
    });
    connect(m_w.folderLink, &QLabel::linkActivated, this, [this] { emit openFolderRequested(m_folder); });
    connect(m_w.retryLink, &QLabel::linkActivated, this, [this] { emit retryRequested(m_failedAlbums); });
}

QString TransferView::StateText(const AlbumOutcome& o) {
    switch (o.end) {
    case AlbumOutcome::End::Complete:
        return o.pictures == 0 ? tr("已跳过") : tr("完成");
    case AlbumOutcome::End::Failed:
        if (const QString cause = AlbumCauseText(o.cause); !cause.isEmpty()) return cause;
        return o.failed > 0 ? tr("失败 %1").arg(o.failed) : tr("失败");
    case AlbumOutcome::End::Protected:
        return tr("加密");
    case AlbumOutcome::End::Removed:
        return AlbumCauseText(AlbumOutcome::Cause::Removed);
    case AlbumOutcome::End::Stopped:
        break;
    }
    return tr("已终止");
}

QString TransferView::SpeedText(double bytesPerSecond) {
    return QStringLiteral("%1 MB/s").arg(bytesPerSecond / (1024.0 * 1024.0), 0, 'f', 1);
}

QString TransferView::DurationText(qint64 seconds) {
    if (seconds < 60) return tr("%1秒").arg(seconds);
    if (seconds < 3600) return tr("%1分%2秒").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return tr("%1小时%2分").arg(seconds / 3600).arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'));
}

void TransferView::clear() {
    m_w.grid->showStateColumn(false);
    m_w.grid->clearAlbumStates();
    m_w.bar->hide();
    m_w.summary->hide();
    m_w.folderLink->hide();
    m_w.retryLink->hide();
    m_failedAlbums.clear();
    m_summary.clear();
}

void TransferView::begin(const QList<int>& albums, const QList<int>& listedCounts) {
    clear();
    m_albums = albums;
    m_unfinished.clear();
    m_found.clear();
    m_done.clear();
    m_items.clear();
    m_listed.clear();
    m_sealed.clear();
    for (qsizetype i = 0; i < albums.size() && i < listedCounts.size(); ++i)
        m_listed[albums[i]] = std::max(0, listedCounts[i]);
    m_started = 0;
    m_sealedUpTo = 0;
    m_listedAhead = 0;
    for (int album : albums)
        m_listedAhead += m_listed.value(album);
    m_albumsDone = m_pictures = m_failedPictures = m_protectedSkipped = 0;
    m_last = DownloadProgress();
    m_clock.start();
    m_samples.clear();
    takeSample();
    m_tick->start();
    if (!albums.isEmpty()) m_w.grid->showStateColumn(true);
    for (int album : albums)
        setState(album, tr("等待"));
    m_w.bar->setRange(0, 0); // busy until the first pictures are found
    m_w.bar->setFormat(tr("正在读取相册..."));
    m_w.bar->show();
}

void TransferView::albumDamaged(int album, int files) {
    m_w.grid->showStateColumn(true);
    setState(album, tr("%n个文件缺少或损坏", nullptr, files));
}

void TransferView::setState(int album, const QString& text, const QString& whole) {
    m_w.grid->setAlbumState(album, text, whole);
}

void TransferView::progress(const DownloadProgress& p) {
    // Albums are read one after another but download side by side: each step names its album.
    const int position = p.albumPosition;
    const bool known = position >= 1 && position <= m_albums.size();
    const int album = known ? m_albums[position - 1] : -1;
    switch (p.step) {
    case DownloadProgress::Step::AlbumStarted:
        if (!known) break;
        // The albums read before this one have all their pictures found.
        for (; m_sealedUpTo < position - 1; ++m_sealedUpTo) {
            const int before = m_albums[m_sealedUpTo];
            m_sealed.insert(before);
            if (m_unfinished.contains(before)) showAlbumProgress(before);
        }
        for (; m_started < position; ++m_started)
            m_listedAhead -= m_listed.value(m_albums[m_started]);
        if (!m_unfinished.contains(album)) m_unfinished.append(album);
        showAlbumProgress(album);
        break;
    case DownloadProgress::Step::PictureFound:
    case DownloadProgress::Step::PicturesStarted:
        if (!known || !m_unfinished.contains(album)) break;
        m_found[album] = std::max(m_found.value(album), p.albumPictures);
        m_items[album] = std::max(m_items.value(album), p.albumItems);
        showAlbumProgress(album);
        break;
    case DownloadProgress::Step::PictureDone:
        if (!known || !m_unfinished.contains(album)) break;
        m_found[album] = std::max(m_found.value(album), p.albumPictures);
        m_done[album] = std::max(m_done.value(album), p.albumDone);
        showAlbumProgress(album);
        break;
    case DownloadProgress::Step::AlbumWaits:
        if (!known) break;
        m_unfinished.removeOne(album);
        setState(album, tr("等待回答"));
        break;
    case DownloadProgress::Step::JobEnded:
        break;
    }
    // Counts of several albums may arrive out of order: the job's counts only grow.
    m_last.jobPictures = std::max(m_last.jobPictures, p.jobPictures);
    m_last.jobDone = std::max(m_last.jobDone, p.jobDone);
    m_last.jobBytes = std::max(m_last.jobBytes, p.jobBytes);
    showBar(m_last);
}

void TransferView::showAlbumProgress(int album) {
    // The pictures the status line counts: items left out (videos not wanted) are in neither figure. Found so
    // far, or while more are still being found the listing's count less what was left out.
    const int found = m_found.value(album);
    const int leftOut = std::max(0, m_items.value(album) - found);
    const int of = m_sealed.contains(album) ? found : std::max(found, m_listed.value(album) - leftOut);
    setState(album, tr("下载中 %1/%2").arg(m_done.value(album)).arg(of));
}

void TransferView::showBar(const DownloadProgress& p) {
    // The pictures found so far, and for what is still being read the listing's counts.
    // Kept as a sum, not added up per step: a step comes with every picture, of jobs of thousands of albums.
    int total = p.jobPictures + m_listedAhead;
    for (int album : std::as_const(m_unfinished)) // begun ones only
        if (!m_sealed.contains(album)) total += std::max(0, m_listed.value(album) - m_found.value(album));
    if (total <= 0) return;
    m_w.bar->setRange(0, total);
    m_w.bar->setValue(std::min(p.jobDone, total));
    QString text = tr("%1/%2张").arg(p.jobDone).arg(total);
    // What the last seconds earned: nothing arriving shows no speed and no time left.
    if (!m_samples.empty()) {
        const Sample& from = m_samples.front();
        const double seconds = (m_clock.elapsed() - from.ms) / 1000.0;
        const qint64 bytes = p.jobBytes - from.bytes;
        const int done = p.jobDone - from.done;
        if (seconds >= 0.25 && bytes > 0) text += QStringLiteral("  ") + SpeedText(double(bytes) / seconds);
        if (seconds >= 0.25 && done > 0 && p.jobDone < total)
            text += QStringLiteral("  ") +
                    tr("剩余%1").arg(DurationText(qint64((total - p.jobDone) * seconds / done + 0.5)));
    }
    // The bar's format knows %p, %v and %m; a literal percent sign must be doubled.
    m_w.bar->setFormat(QString(text).replace(u'%', QStringLiteral("%%")));
    setTitlePercent(int(100.0 * std::min(p.jobDone, total) / total));
}

void TransferView::takeSample() {
    constexpr qint64 kWindowMs = 5000;
    const qint64 now = m_clock.elapsed();
    m_samples.push_back({now, m_last.jobBytes, m_last.jobDone});
    while (m_samples.size() > 1 && now - m_samples.front().ms > kWindowMs)
        m_samples.pop_front();
}

void TransferView::setTitlePercent(int percent) {
    m_w.window->setWindowTitle(QStringLiteral("%1% - %2").arg(percent).arg(m_baseTitle));
}

void TransferView::albumFinished(const AlbumOutcome& o) {
    m_unfinished.removeOne(o.albumIndex);
    setState(o.albumIndex, StateText(o), o.causeDetail);
    if (o.end == AlbumOutcome::End::Complete || o.end == AlbumOutcome::End::Failed ||
        o.end == AlbumOutcome::End::Removed)
        ++m_albumsDone;
    if (o.end == AlbumOutcome::End::Protected) ++m_protectedSkipped;
    m_pictures += o.arrived; // what is there, not what was found: a stop leaves some unfetched
    m_failedPictures += o.failed;
    // Asking again cannot bring back an album or pictures the site removed.
    const bool lasting =
        o.cause == AlbumOutcome::Cause::Removed || o.cause == AlbumOutcome::Cause::PicturesRemoved;
    if ((o.failed > 0 || o.end == AlbumOutcome::End::Failed) && !lasting) m_failedAlbums.append(o.albumIndex);
}

void TransferView::end(bool stopped, const QString& folder, int failed) {
    m_tick->stop();
    m_lastJobMs = m_clock.elapsed();
    m_folder = folder;
    // Albums the stop cut say so, those it never let begin say that; nothing stays "waiting" after a job.
    for (int album : std::as_const(m_albums)) {
        const QString now = m_w.grid->albumState(album);
        if (now == tr("等待"))
            setState(album, tr("未开始"));
        else if (now.startsWith(tr("下载中")))
            setState(album, tr("已终止"));
    }
    m_w.bar->hide();
    m_w.window->setWindowTitle(m_baseTitle);
    if (m_albums.isEmpty()) return; // nothing was chosen: the box said so
    const double mb = double(m_last.jobBytes) / (1024.0 * 1024.0);
    // Whole sentences and counted words: other languages order and inflect them their own way.
    m_summary =
        (stopped ? tr("下载已终止：完成%1，%2，%3 MB，用时%4") : tr("下载完毕：%1，%2，%3 MB，用时%4"))
            .arg(tr("%n个相册", nullptr, m_albumsDone), tr("%n张图片", nullptr, m_pictures))
            .arg(mb, 0, 'f', 1)
            .arg(DurationText((m_lastJobMs + 500) / 1000));
    if (failed > 0) m_summary += tr("，%n张失败", nullptr, failed);
    // Left locked: no password was given. The grid's "加密" cells say which.
    if (m_protectedSkipped > 0) m_summary += tr("，跳过%n个加密相册", nullptr, m_protectedSkipped);
    m_w.summary->setText(m_summary);
    m_w.summary->show();
    m_w.folderLink->setVisible(!folder.isEmpty());
    m_w.retryLink->setVisible(!m_failedAlbums.isEmpty());
}

QString TransferView::summaryText() const {
    return m_summary;
}
