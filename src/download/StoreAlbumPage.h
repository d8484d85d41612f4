// One album page of today's photo site, with no network: its items, title, description and lock, or the page
// of a removed album.
#pragma once

#include <QString>

#include <vector>

struct StoreItem {
    QString id; // data-id (the address when the item has none)
    bool video = false;
    QString address; // the original picture, scheme resolved; empty when the item shows none
    QString alt;     // usually the uploaded file's name
    // A video: its data-path ("/USER/ID.mp4") and data-videoformats; only the gallery's copy has a path (the
    // viewer strip shows each video again).
    QString videoPath;
    QString videoFormats;
};

struct StoreAlbumPage {
    QString title;
    QString description;  // the description file's text; empty when there is none
    bool locked = false;  // the page asks for the album's password
    bool removed = false; // the store removed the album ("该相册已不存在")
    int lastPage = 0;     // the number of pages the page announces; 0 when it announces none
    std::vector<StoreItem> items;
};

StoreAlbumPage ParseStoreAlbumPage(const QString& html, const QString& pageUrl);
// The "big" size of a picture: the last path segment's base becomes "big", its extension stays.
QString BigPictureAddress(const QString& original);
// The extension a picture keeps from its address: ".png", ".jpeg", ".gif" or ".webp" (in lower case);
// ".jpg" for any other or none.
QString StorePictureExtension(const QString& address);
// The name text of an item: its alt without a picture extension, else the album's name.
QString StoreNameText(const QString& alt, const QString& albumName);
