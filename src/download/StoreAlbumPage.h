// One album page of today's photo site, with no network: its items, title and lock.
#pragma once

#include <QString>

#include <vector>

struct StoreItem {
    QString id; // data-id (the address when the item has none)
    bool video = false;
    QString address; // the original picture, scheme resolved; empty when the item shows none
    QString alt;     // usually the uploaded file's name
};

struct StoreAlbumPage {
    QString title;
    bool locked = false; // the page asks for the album's password
    std::vector<StoreItem> items;
};

StoreAlbumPage ParseStoreAlbumPage(const QString& html, const QString& pageUrl);
// The "big" size of a picture: the last path segment's base becomes "big", its extension stays.
QString BigPictureAddress(const QString& original);
// The name text of an item: its alt without a picture extension, else the album's name.
QString StoreNameText(const QString& alt, const QString& albumName);
