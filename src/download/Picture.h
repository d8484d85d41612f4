// A picture (or video) found on an album page, as one value from the page to the pool and the lists.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct Picture {
    QString address;  // what is fetched
    QString fallback; // fetched when nothing arrived from address (a video's uploaded file); empty: none
    // A store original's big copy: fetched once when the original does not arrive (a 404, a 403, a body that
    // is no picture); no part of the history.
    QString bigCopy;
    QString nameText; // the page's text the file is named after (a title, a description, an upload's name)
    QString extension = QStringLiteral(".jpg"); // the file's extension when its name brings none
    QString photoKey;         // the site's key of the photo in its album; empty when the page gives none
    QString headers;          // request header lines, CR LF-separated (the Referer a store asks for)
    int64_t listedBytes = -1; // the size the page states; -1: none stated
    bool video = false;       // a video item: counted as a video once it arrived
    // The file at fileName is this picture, whole (the member folder's record says so, or a folder of an
    // earlier version holds it): it is not asked for again.
    bool alreadyThere = false;
    QString fileName; // given by the naming step: relative to the album's folder
};

// The address as the history file keeps it: the fallback after CR LF.
QString HistoryAddressOf(const Picture& picture);

// The pictures of one album as its pages are read.
struct AlbumPictures {
    QString folder; // ends in "/"
    std::vector<Picture> pictures;
    // A page of the album could not be read: pictures are missing, so the album is not complete.
    bool pageFailed = false;
    QString pageProblem;  // the first failed page: its address and cause
    bool removed = false; // the site says the album no longer exists
    bool pageEmpty = false;
    // A password-protected album stayed locked: no password was given.
    bool leftLocked = false;
    // A protected album put aside until its question is answered: the page that asked for the password.
    QString waitsAt;
    // Items its pages held (pictures, videos, those left out included); the album ended at the picture its
    // last complete download began with (the rest is known).
    int itemsSeen = 0;
    bool endedAtKnown = false;
    QStringList itemKeys; // the site's key of each item its pages held, in order (store albums)
    // Why the member folder's record did not take what it was told of the album (its folder); empty when it
    // did. Such an album is not complete.
    QString recordProblem;
};
