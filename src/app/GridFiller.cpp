/*
 * Fills the album grid with rows or thumbnails and manages the life of each cover. add() draws an
 * album and, in the thumbnail layout, requests a cover it lacks; coverReady() stores the picture
 * and records its index in the album list. m_pending, m_decoded and m_letGo track which covers are
 * on their way, held or dropped, and must change together with m_images. The generation number
 * ties each request to its listing, so late answers are ignored. Scrolling leads through a timer
 * to viewMoved(), which reloads dropped covers and reorders the queue.
 */
#include "app/GridFiller.h"

#include "core/AlbumList.h"
#include "site/StoreAddress.h"
#include "ui/AlbumGrid.h"
#include "ui/CoverFetcher.h"

#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kCoverThreads = 8; // covers are small: latency, not bandwidth, bounds them

} // namespace

GridFiller::GridFiller(AlbumGrid& grid, AlbumList& albums, const QString& coverFolder, QObject* parent)
    : QObject(parent), m_grid(grid), m_albums(albums),
      m_fetcher(new CoverFetcher(coverFolder, kCoverThreads, this)), m_viewTimer(new QTimer(this)) {
    connect(m_fetcher, &CoverFetcher::ready, this, &GridFiller::coverReady);
    // A scroll moves many rows at once: the queue is re-ordered once it comes to rest for a moment.
    m_viewTimer->setSingleShot(true);
    m_viewTimer->setInterval(40);
    connect(m_viewTimer, &QTimer::timeout, this, &GridFiller::viewMoved);
    // Each signal restarts the timer, so a burst of them ends in one viewMoved(). The overload
    // without arguments is chosen because start(int) would take the scroll position as the
    // interval.
    connect(m_grid.verticalScrollBar(), &QScrollBar::valueChanged, m_viewTimer, qOverload<>(&QTimer::start));
    connect(m_grid.verticalScrollBar(), &QScrollBar::rangeChanged, m_viewTimer, qOverload<>(&QTimer::start));
}

GridFiller::~GridFiller() = default;

// Ending the rebuild first also clears its name filter, which would otherwise hide rows of the new
// listing. The raised generation makes coverReady() ignore covers already in flight, whose album
// numbers now mean other albums.
void GridFiller::newListing() {
    // A rebuild still waiting for covers ends here: they belong to the old list.
    if (m_modeSwitch != MODE_SWITCH_IDLE) finishRebuild();
    ++m_generation;
    m_fetcher->dropQueued();
    m_pending.clear();
    m_images.clear();
    m_decoded.clear();
    m_letGo.clear();
    m_shownFilter.clear();
    m_grid.LayoutAlbumGrid(m_thumbnails);
}

void GridFiller::add(int albumIndex, const AlbumRecord& r) {
    if (!m_thumbnails) {
        if (m_nameFilter.isEmpty() || r.name.contains(m_nameFilter)) m_grid.FillAlbumRow(albumIndex, r);
        return;
    }
    // A cover that was let go still has its slot, so it counts as known and its cell is drawn with
    // a null picture until viewMoved() loads it.
    const bool known = r.imageIndex >= 0 && r.imageIndex < m_images.size();
    m_grid.FillThumbCell(albumIndex, r, known ? m_images[r.imageIndex] : QPixmap());
    // One let go waits until its row comes into view.
    if (known || m_letGo.contains(albumIndex) || m_pending.contains(albumIndex)) return;
    requestCover(albumIndex, r, false);
}

void GridFiller::requestCover(int albumIndex, const AlbumRecord& r, bool cached) {
    // Marked before the request, so that a repeated add() or viewMoved() does not ask twice.
    m_pending.insert(albumIndex);
    // Today's photo host wants the store's page as Referer; the classic one asks for nothing.
    m_fetcher->request(m_generation, albumIndex, r.coverAddress,
                       IsStoreAddress(r.address) ? r.address : QString(), cached);
}

QList<int> GridFiller::albumsOnScreen() const {
    QList<int> albums;
    if (!m_thumbnails || m_grid.rowCount() == 0) return albums;
    // rowAt() gives -1 where there is no row. At the top that becomes row 0; at the bottom it
    // means the rows end above the viewport's edge, so the last row is taken.
    const int top = std::max(0, m_grid.rowAt(0));
    int bottom = m_grid.rowAt(m_grid.viewport()->height() - 1);
    if (bottom < 0) bottom = m_grid.rowCount() - 1;
    for (int row = top; row <= bottom; ++row)
        for (int column = 0; column < m_grid.columnCount(); ++column)
            if (const QTableWidgetItem* it = m_grid.item(row, column))
                if (it->data(AlbumGrid::kAlbumRole).isValid())
                    albums.append(it->data(AlbumGrid::kAlbumRole).toInt());
    return albums;
}

void GridFiller::viewMoved() {
    const QList<int> onScreen = albumsOnScreen();
    if (onScreen.isEmpty()) return;
    for (int albumIndex : onScreen) {
        // An album stays in m_letGo until its picture is back, so m_pending is what prevents a
        // second request on the next scroll.
        if (!m_letGo.contains(albumIndex) || m_pending.contains(albumIndex)) continue;
        if (albumIndex < AlbumCount(m_albums)) requestCover(albumIndex, AlbumAt(m_albums, albumIndex), true);
    }
    m_fetcher->prioritise(onScreen);
}

void GridFiller::letGoFarCovers() {
    if (m_decoded.size() <= m_decodedLimit) return;
    const QList<int> onScreen = albumsOnScreen();
    const QSet<int> keep(onScreen.cbegin(), onScreen.cend());
    // Distance is measured in album numbers from the middle album on screen: with middle 100,
    // album 10 (90 away) goes before album 130 (30 away).
    const int middle = onScreen.isEmpty() ? 0 : onScreen[onScreen.size() / 2];
    QList<int> far(m_decoded.cbegin(), m_decoded.cend());
    std::sort(far.begin(), far.end(),
              [middle](int a, int b) { return std::abs(a - middle) > std::abs(b - middle); });
    // Down to three quarters, so a cover arriving next does not let one go each time.
    const int target = m_decodedLimit * 3 / 4;
    for (int albumIndex : std::as_const(far)) {
        if (m_decoded.size() <= target) break;
        if (keep.contains(albumIndex)) continue;
        const int image = albumIndex < AlbumCount(m_albums) ? AlbumAt(m_albums, albumIndex).imageIndex : -1;
        // The slot is emptied, not removed: removing it would shift the imageIndex of other
        // albums.
        if (image >= 0 && image < m_images.size()) m_images[image] = QPixmap();
        m_grid.SetThumbPicture(albumIndex, QPixmap());
        m_decoded.remove(albumIndex);
        m_letGo.insert(albumIndex);
    }
}

void GridFiller::coverReady(int generation, int albumIndex, const QImage& image) {
    // The generation is compared first, so a stale answer cannot remove the pending mark of a
    // newer request for the same album number.
    if (generation != m_generation || !m_pending.remove(albumIndex)) return;
    if (!image.isNull()) {
        const QPixmap picture = QPixmap::fromImage(image);
        if (picture.isNull()) {
            emit pictureFailed();
        } else {
            const int known =
                albumIndex < AlbumCount(m_albums) ? AlbumAt(m_albums, albumIndex).imageIndex : -1;
            // A reloaded cover returns to its old slot and the album's index stays valid. A first
            // one is appended: with 12 images held, it gets index 12. After a failed reload the
            // album remains in m_letGo, so a later scroll tries again.
            if (m_letGo.remove(albumIndex) && known >= 0 && known < m_images.size()) {
                m_images[known] = picture; // back into view
            } else {
                m_images.append(picture);
                SetAlbumImageIndex(m_albums, albumIndex, static_cast<int32_t>(m_images.size() - 1));
            }
            m_decoded.insert(albumIndex);
            m_grid.SetThumbPicture(albumIndex, picture);
            letGoFarCovers();
        }
    }
    // Reached for failed covers too; otherwise one bad cover would keep the rebuild running.
    if (m_modeSwitch != MODE_SWITCH_IDLE && m_pending.isEmpty()) finishRebuild();
}

void GridFiller::rebuild() {
    const int n = AlbumCount(m_albums);
    for (int i = 0; i < n && m_modeSwitch != MODE_SWITCH_STOP; ++i)
        add(i, AlbumAt(m_albums, i));
    if (!m_thumbnails) m_grid.resizeRowsToContents();
    // Called before the pending test because it may request let-go covers, and the rebuild has to
    // wait for those as well. With nothing pending it ends at once.
    if (m_thumbnails) viewMoved();
    if (m_pending.isEmpty()) finishRebuild();
}

void GridFiller::finishRebuild() {
    m_modeSwitch = MODE_SWITCH_IDLE;
    m_nameFilter.clear(); // a filter applies to one rebuild only
}

void GridFiller::switchLayout(bool thumbnails) {
    m_modeSwitch = MODE_SWITCH_RUNNING;
    m_thumbnails = thumbnails;
    m_shownFilter.clear();
    m_grid.LayoutAlbumGrid(thumbnails);
    rebuild();
}

void GridFiller::stopRebuild() {
    m_modeSwitch = MODE_SWITCH_STOP;
    m_fetcher->dropQueued();
    // Covers in flight are dropped too; the next rebuild asks for them again.
    ++m_generation;
    // Without this, add() would take the dropped covers for requests still under way and never ask
    // for them again.
    m_pending.clear();
    finishRebuild();
}

void GridFiller::filter(const QString& text) {
    m_modeSwitch = MODE_SWITCH_RUNNING;
    m_nameFilter = text;
    // Kept apart from m_nameFilter, which finishRebuild() clears, so that shownFilter() still
    // answers once the rebuild is over.
    m_shownFilter = text;
    m_grid.LayoutAlbumGrid(m_thumbnails);
    rebuild();
}
