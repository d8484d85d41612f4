// A store album's video item as a file to fetch: the best transcoded copy it announces on the video host,
// else the uploaded file.
#pragma once

#include <QString>

struct StoreVideo {
    QString address;   // empty: nothing that can be fetched
    QString fallback;  // the uploaded file, when it can stand in under the same name; else empty
    QString extension; // of what is fetched: ".mp4" or ".mov"
};

// path: the item's data-path ("/USER/ID.mp4"); formats: its data-videoformats ("v1080p,v720p,v480p",
// "transcoding", ...); scheme: that of the album page. The host is Config::SiteVideoHost(). A path of any
// other shape gives nothing: it is the site's text and must not choose the host or leave the path.
StoreVideo StoreVideoOf(const QString& path, const QString& formats, const QString& scheme);
