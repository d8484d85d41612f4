// The command line's side of a job: texts go to standard error, album rows (or JSON lines) to standard
// output, questions are answered from the flags. What is shown depends on the run: --quiet shows errors only;
// without a terminal the per-picture lines are left out (stage lines and notices stay); on a terminal the
// progress line shows the counts instead of their lines.
#pragma once

#include "cli/StorePassword.h"
#include "cli/Terminal.h"
#include "core/DownloadEvents.h"
#include "core/JobQuestions.h"
#include "core/ListEvents.h"

#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

class CliJobEvents : public ListEvents, public DownloadEvents, public JobQuestions {
public:
    // Set before a job starts.
    bool answerYes = false;
    StorePasswords storePasswords; // the answers to locked stores' questions
    bool quiet = false;            // errors only
    bool terminal = false;         // standard error is a terminal: the progress line shows the counts
    bool json = false;             // rows and finished albums as JSON lines
    bool printRows = true;
    std::function<bool(int number)> rowWanted; // empty: every row (number is 1-based)
    bool newOnly = false;                      // rows of albums downloaded whole before are left out
    // The progress line is shown: a download's stage lines go into it instead of lines of their own (a pipe
    // or a file keeps them, scripts read them).
    std::atomic<bool> foldStages{false};
    // What the progress line names first ("[2/3 shopb]" during a sync); empty: nothing.
    void setScope(const QString& scope);

    void stageChanged(const QString& text) override;
    // A listing's stage while a download may run beside it: a line of its own, never folded.
    void listingStage(const QString& text);
    void detailChanged(const QString& text) override;
    void problem(const QString& text) override;
    void notice(const QString& text) override;
    QString failureWords(const QString& failure) const override;
    void albumListed(const AlbumRecord& album) override;
    void downloadStarted(const DownloadStart& start) override;
    void albumsAdded(const DownloadStart& more) override;
    void progress(const DownloadProgress& progress, const QString& text) override;
    void albumFinished(const AlbumOutcome& outcome) override;
    void poolFinished(int seconds, int pictures) override;
    void downloadEnded(const DownloadEnd& end) override;

    bool askYesNo(const QString& text, const QString& caption) override;
    bool askPassword(const QString& store, const QString& prompt, const QString& error,
                     QString& password) override;
    int openLoginBrowserAndWait(const QString& address) override;

    // Seconds during which pictures were being downloaded (listing and page collection apart).
    double downloadPhaseSeconds() const;

    // For the progress line: whether a download runs, and its latest counts.
    struct Counts {
        bool active = false;
        int picturesDone = 0, picturesKnown = 0, albumsDone = 0, albums = 0;
        int album = 0;     // the album being read, 1-based among the job's (0: none yet)
        QString albumName; // its name
        QString scope;
    };
    Counts counts() const;

private:
    void say(const QString& text); // a line on standard error unless quiet

    mutable std::mutex m_outLock;
    // The albums of the listing by their place in it: the download's JSON lines name them.
    QHash<int, AlbumRecord> m_listed;
    QList<int> m_jobAlbums; // the download's albums (places in the listing), in job order
    QString m_scope;
    QString m_stage; // the last stage folded into the progress line
    int m_album = 0;
    bool m_downloading = false; // from the download's start to its end
    DownloadProgress m_last;
    bool m_active = false;
    // Time during which at least one album's pictures were being downloaded.
    std::chrono::steady_clock::time_point m_activeSince{};
    int m_activePools = 0;
    double m_phaseSeconds = 0;
};
