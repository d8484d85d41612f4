// One album detail page turned into its photos, with no network: what the photo-page parser reads.
#pragma once

#include <QString>

#include <vector>

struct ClassicPhoto {
    QString id;       // text before the first "'", empty when there is none
    QString nameText; // title, else description; empty when both are (the album name is used then)
    QString small;    // the small picture's address
};

struct ClassicPhotoPage {
    bool passwordForm = false; // "album_password\">访问密码" past the start
    QString description;       // page 1 only: trimmed, "<br />" as CR LF
    bool hasPhotos = false;    // false: the page after the last
    std::vector<ClassicPhoto> photos;
};

ClassicPhotoPage ParseClassicPhotoPage(QString text, bool firstPage);
QString OriginalPageAddress(const QString& photoBase, const QString& photoId);
// The address an original page offers, or the small one when it offers none.
QString OriginalPictureAddress(QString originalPage, const QString& small);
