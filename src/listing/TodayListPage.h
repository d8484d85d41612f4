// One album-list page of today's photo site turned into albums, with no network.
#pragma once

#include "listing/AlbumList.h"
#include "text/HtmlScan.h"

#include <QString>

#include <vector>

struct TodayListPage {
    std::vector<ST_PERLISTRECORD> albums; // in card order; strText3 holds the album id
    bool paginated = false;               // the page shows page links or a page count
    int lastPage = 0;                     // the page count it announces, 0 when none
};

// pageUrl is the page's own address: relative album links and protocol-relative covers resolve against it.
TodayListPage ParseTodayListPage(const QString& html, const QString& pageUrl);
// The first usable cover address of an img tag: data-origin-src, data-src, src; "data:" placeholders are
// none.
QString PictureAddressOf(const HtmlTag& img, const QString& pageUrl);
// An album page's title (the gallery title of its header), decoded; empty when there is none.
QString TodayAlbumTitle(const QString& html);
