// Markup both store pages share: where a card or an item keeps its picture, and an album page's title.
#pragma once

#include "text/HtmlScan.h"

#include <QString>

// The first usable picture address of an img tag: data-origin-src, data-src, src; "data:" placeholders are
// none. A protocol-relative address takes the scheme of the page.
QString PictureAddressOf(const HtmlTag& img, const QString& pageUrl);
// An album page's title (the gallery title of its header), decoded; empty when there is none.
QString StoreAlbumTitle(const QString& html);
