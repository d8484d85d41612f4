#include "app/GridFiller.h"

#include "core/AlbumList.h"
#include "site/StoreAddress.h"
#include "ui/AlbumGrid.h"
#include "ui/CoverFetcher.h"

namespace {

constexpr int kCoverThreads = 8; // covers are small: latency, not bandwidth, bounds them

} // namespace

GridFiller::GridFiller(AlbumGrid& grid, AlbumList& albums, const QString& coverFolder, QObject* parent)
    : QObject(parent), m_grid(grid), m_albums(albums),
      m_fetcher(new CoverFetcher(coverFolder, kCoverThreads, this)) {
    connect(m_fetcher, &CoverFetcher::ready, this, &GridFiller::coverReady);
}

GridFiller::~GridFiller() = default;

void GridFiller::newListing() {
    // A rebuild still waiting for covers ends here: they belong to the old list.
    if (m_modeSwitch != MODE_SWITCH_IDLE) finishRebuild();
    ++m_generation;
    m_fetcher->dropQueued();
    m_pending.clear();
    m_images.clear();
    m_grid.LayoutAlbumGrid(m_thumbnails);
}

void GridFiller::add(int albumIndex, const AlbumRecord& r) {
    if (!m_thumbnails) {
        if (m_nameFilter.isEmpty() || r.strName.contains(m_nameFilter)) m_grid.FillAlbumRow(albumIndex, r);
        return;
    }
    const bool known = r.nImageIndex >= 0 && r.nImageIndex < m_images.size();
    m_grid.FillThumbCell(albumIndex, r, known ? m_images[r.nImageIndex] : QPixmap());
    if (known || m_pending.contains(albumIndex)) return;
    m_pending.insert(albumIndex);
    // Today's photo host wants the store's page as Referer; the classic one asks for nothing.
    m_fetcher->request(m_generation, albumIndex, r.strCoverUrl,
                       IsStoreAddress(r.strUrl) ? r.strUrl : QString());
}

void GridFiller::coverReady(int generation, int albumIndex, const QImage& image) {
    if (generation != m_generation || !m_pending.remove(albumIndex)) return;
    if (!image.isNull()) {
        const QPixmap picture = QPixmap::fromImage(image);
        if (picture.isNull()) {
            emit pictureFailed();
        } else {
            m_images.append(picture);
            SetAlbumImageIndex(m_albums, albumIndex, static_cast<int32_t>(m_images.size() - 1));
            m_grid.SetThumbPicture(albumIndex, picture);
        }
    }
    if (m_modeSwitch != MODE_SWITCH_IDLE && m_pending.isEmpty()) finishRebuild();
}

void GridFiller::rebuild() {
    const int n = AlbumCount(m_albums);
    for (int i = 0; i < n && m_modeSwitch != MODE_SWITCH_STOP; ++i)
        add(i, AlbumAt(m_albums, i));
    if (!m_thumbnails) m_grid.resizeRowsToContents();
    if (m_pending.isEmpty()) finishRebuild();
}

void GridFiller::finishRebuild() {
    m_modeSwitch = MODE_SWITCH_IDLE;
    m_nameFilter.clear(); // a filter applies to one rebuild only
}

void GridFiller::switchLayout(bool thumbnails) {
    m_modeSwitch = MODE_SWITCH_RUNNING;
    m_thumbnails = thumbnails;
    m_grid.LayoutAlbumGrid(thumbnails);
    rebuild();
}

void GridFiller::stopRebuild() {
    m_modeSwitch = MODE_SWITCH_STOP;
    m_fetcher->dropQueued();
    // Covers in flight are dropped too; the next rebuild asks for them again.
    ++m_generation;
    m_pending.clear();
    finishRebuild();
}

void GridFiller::filter(const QString& text) {
    m_modeSwitch = MODE_SWITCH_RUNNING;
    m_nameFilter = text;
    m_grid.LayoutAlbumGrid(m_thumbnails);
    rebuild();
}
