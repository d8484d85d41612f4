// What the grid shows and how it fills: rows or thumbnails for the albums a listing finds, covers fetched a
// few at a time off the GUI thread (each once per listing, the rows on screen first), the layout switch's
// rebuild, and the one-rebuild filter. Only so many covers stay decoded: those far off screen are let go and
// loaded again from their cache file when they come back into view.
#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>

#include <cstdint>

class AlbumGrid;
class QTimer;
class CoverFetcher;
struct AlbumList;
struct AlbumRecord;

enum : uint8_t {
    MODE_SWITCH_IDLE = 0,
    MODE_SWITCH_RUNNING = 1,
    MODE_SWITCH_STOP = 2,
};

class GridFiller : public QObject {
    Q_OBJECT
public:
    GridFiller(AlbumGrid& grid, AlbumList& albums, const QString& coverFolder, QObject* parent = nullptr);
    ~GridFiller() override;

    bool thumbnails() const { return m_thumbnails; }
    uint8_t modeSwitch() const { return m_modeSwitch; }
    int coversPending() const { return static_cast<int>(m_pending.size()); }
    int coverCount() const { return static_cast<int>(m_images.size()); }
    int decodedCovers() const { return static_cast<int>(m_decoded.size()); }
    // The most covers held decoded at once (about 54 KB each).
    static constexpr int kDecodedLimit = 1500;
    void setDecodedLimit(int limit) { m_decodedLimit = limit; }

    // A listing starts: the grid is laid out anew and the covers of the last listing are forgotten.
    void newListing();
    // One album of the list, as the listing finds it or a rebuild visits it.
    void add(int albumIndex, const AlbumRecord& record);
    // The layout switch: lays out and refills the grid; running until its last cover arrived.
    void switchLayout(bool thumbnails);
    // A second click during a rebuild, answered Yes: no further covers for it.
    void stopRebuild();
    // Rows only for the albums whose name holds the text (case-sensitive), for one rebuild.
    void filter(const QString& text);
    // The filter the grid shows now: empty when every album has its row. A listing or a layout switch ends
    // it.
    const QString& shownFilter() const { return m_shownFilter; }

signals:
    // The cover of an album could be fetched but not made into a picture.
    void pictureFailed();

private:
    void rebuild();
    // The albums of the rows on screen, top row first.
    QList<int> albumsOnScreen() const;
    // After a scroll or a resize: covers of the rows on screen first, let-go ones loaded again.
    void viewMoved();
    void letGoFarCovers();
    void requestCover(int albumIndex, const AlbumRecord& record, bool cached);
    void coverReady(int generation, int albumIndex, const QImage& image);
    void finishRebuild();

    AlbumGrid& m_grid;
    AlbumList& m_albums;
    CoverFetcher* m_fetcher;
    bool m_thumbnails = false;
    uint8_t m_modeSwitch = MODE_SWITCH_IDLE;
    QString m_nameFilter;
    QString m_shownFilter;
    int m_generation = 0;
    QList<QPixmap> m_images; // the image list: a record's imageIndex points into it
    QSet<int> m_pending;     // albums whose cover is being fetched
    QSet<int> m_decoded;     // albums whose cover is held decoded in m_images
    QSet<int> m_letGo;       // albums whose cover was fetched and let go again
    int m_decodedLimit = kDecodedLimit;
    QTimer* m_viewTimer;
};
