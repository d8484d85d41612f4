// Markup both store pages share: where a card or an item keeps its picture, an album page's title, and the
// pages a store shows instead of its own (a lock form, a suspended store, a removed album).
#pragma once

#include "text/HtmlScan.h"

#include <QString>

// The first usable picture address of an img tag: data-origin-src, data-src, src; "data:" placeholders are
// none. A protocol-relative address takes the scheme of the page.
QString PictureAddressOf(const HtmlTag& img, const QString& pageUrl);
// An album page's title (the gallery title of its header), decoded; empty when there is none.
QString StoreAlbumTitle(const QString& html);
// The album's name from the page's own title ("NAME | STORE"), for a page without the header (an album's
// lock form); empty when the title has no such form.
QString StoreAlbumDocumentTitle(const QString& html);
// The lock form a store shows instead of a page until its password is given (div.indexlock__main,
// #indexlock__input).
bool HasLockForm(const QString& html);
// A suspended store's page: its title holds "暂停访问" (or it shows div.suspend__main), and it shows none of
// a store's own content (album cards, an album's header or items): an album titled so is no suspended store.
bool IsSuspendedStorePage(const QString& html);
// The page of an album the store removed (main.notfound__main, "该相册已不存在").
bool IsRemovedAlbumPage(const QString& html);
// What the user is told of such an album, by the listing and by the download.
QString AlbumRemovedText();
// The number of pages a paginated store page announces ("in total N pages", "共 N 页", or the page input's
// max); 0 when it announces none.
int StoreAnnouncedLastPage(const QString& html);
