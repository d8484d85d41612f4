// Everything a job needs from a window, as semantic calls. The window implements it by marshalling to
// its own thread, the command line by printing and answering from its flags, tests by recording.
// Jobs call it from their own threads.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>

enum class MessageKind {
    Ok,    // an OK box
    YesNo, // a Yes/No question; the answer is the result
};

// The counts of a download as they change, beside the text that shows them: a host that shows progress its
// own way (the command line's progress line) reads these, never the text.
struct DownloadProgress {
    enum class Step : uint8_t {
        AlbumStarted,    // the job began reading the next album
        PictureFound,    // the naming step took another picture of the album being read
        PicturesStarted, // an album's first pictures went to the pool
        PictureDone,     // a picture of the pool ended, arrived or not
        JobEnded,        // the last album is done: the text sums up failures and skipped videos
    };
    Step step = Step::PictureFound;
    int albumPosition = 0; // the album the step is about: 1-based among the job's albums (0: none)
    int albumPictures = 0; // of the album the step is about: pictures found so far, or handed to the pool
    int albumDone = 0;     // of those, the ones that ended
    int jobPictures = 0;   // over the whole job: pictures found so far
    int jobDone = 0;       // pictures that ended
    int jobAlbums = 0;     // albums the job downloads
    int jobAlbumsDone = 0; // of those, the ones that ended (see AlbumOutcome)
    int64_t jobBytes = 0;  // body bytes received
};

// How one album of a download ended; every album the job began ends in exactly one of these, in job order.
struct AlbumOutcome {
    enum class End : uint8_t {
        Complete,  // every page read and every picture arrived (or none was new)
        Failed,    // pictures or pages failed: the album has no history, so the next run fetches them again
        Protected, // password-protected and left locked: no password was given
        Stopped,   // a stop came before the album was whole
    };
    End end = End::Complete;
    int albumIndex = -1; // into the album list
    int position = 0;    // 1-based among the job's albums
    int pictures = 0;    // handed on: downloaded, or written to the download-manager lists
    int failed = 0;      // of those, the ones that did not arrive
    QString folder;      // the album's folder, ends in "/"
};

class JobHost {
public:
    virtual ~JobHost() = default;

    // Status lines: the stage, its detail and progress, the album-count caption.
    virtual void setStageText(const QString& text) = 0;
    virtual void setDetailText(const QString& text) = 0;
    virtual void setAlbumCountCaption(const QString& text) = 0;
    // A download's progress: the counts, and the detail text that shows them.
    virtual void showProgress(const DownloadProgress& progress, const QString& text) = 0;
    // Why a job could not do its work (a page that could not be read), shown where the detail text goes; a
    // host that shows little else still shows this.
    virtual void showProblem(const QString& text) = 0;
    // An album of a download ended.
    virtual void albumFinished(const AlbumOutcome& outcome) = 0;

    // Caption "Norvale" unless another one is given. Returns true for OK and Yes.
    virtual bool message(const QString& text, MessageKind kind = MessageKind::Ok,
                         const QString& caption = {}) = 0;

    // The grid: emptied and laid out for a new listing; one row for album i of the album list; sized after
    // filling.
    virtual void clearAlbumGrid() = 0;
    virtual void addAlbumRow(int albumIndex) = 0;
    virtual void finishAlbumRows() = 0;
    // Albums selected for download, as indexes into the album list, in grid order.
    virtual QList<int> selectedAlbums() = 0;

    // Listing and download looks: controls enabled, captions changed.
    virtual void enterListingLook() = 0;
    virtual void leaveListingLook(bool albumsFound) = 0;
    virtual void enterDownloadLook() = 0;
    virtual void leaveDownloadLook() = 0;

    // Boxes of the main window.
    virtual QString addressText() = 0;
    virtual QString savePathText() = 0;
    virtual void addAddressCompletion(const QString& address) = 0;

    // Asks for a password: prompt says what for, error why the last answer was not taken (empty the first
    // time). False when none is given (cancelled, or a host with none to give). Never logged nor shown.
    virtual bool askPassword(const QString& prompt, const QString& error, QString& password) = 0;
    // Opens the login browser at an address and returns when the user closed it (its result).
    virtual int openLoginBrowserAndWait(const QString& address) = 0;
    // The download pool ended: seconds it ran, pictures it had.
    virtual void poolFinished(int seconds, int pictures) = 0;
    // Shows a folder in the file browser.
    virtual void openFolder(const QString& folder) = 0;
};
