// The job host of the command line: texts go to standard error, album rows (or JSON lines) to standard
// output, questions are answered from the flags. What is shown depends on the run: --quiet shows errors
// only; without a terminal the per-picture lines are left out (stage lines and notices stay); on a terminal
// the progress line shows the counts instead of their lines.
#pragma once

#include "cli/Terminal.h"
#include "core/JobHost.h"

#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

class JobState;

class CliJobHost : public JobHost {
public:
    explicit CliJobHost(JobState& state) : m_state(state) {}

    // Set before a job starts.
    QString address;
    QString savePath;
    bool answerYes = false;
    QString storePassword; // the answer to a locked store's question; empty: none given
    QList<int> selection;  // album indexes; with selectAll, every album
    bool selectAll = true;
    bool quiet = false;    // errors only
    bool terminal = false; // standard error is a terminal: the progress line shows the counts
    bool json = false;     // rows and finished albums as JSON lines
    bool printRows = true;
    std::function<bool(int number)> rowWanted; // empty: every row (number is 1-based)
    bool newOnly = false;                      // rows of albums downloaded whole before are left out

    void setStageText(const QString& text) override;
    void setDetailText(const QString& text) override;
    void setAlbumCountCaption(const QString&) override {}
    void showProgress(const DownloadProgress& progress, const QString& text) override;
    void showProblem(const QString& text) override;
    void albumFinished(const AlbumOutcome& outcome) override;
    bool message(const QString& text, MessageKind kind, const QString& caption) override;
    void clearAlbumGrid() override;
    void addAlbumRow(int albumIndex) override;
    void finishAlbumRows() override {}
    QList<int> selectedAlbums() override;
    void enterListingLook() override {}
    void leaveListingLook(bool) override {}
    void enterDownloadLook() override {}
    void leaveDownloadLook() override {}
    QString addressText() override { return address; }
    QString savePathText() override { return savePath; }
    void addAddressCompletion(const QString&) override {}
    bool askPassword(const QString& prompt, const QString& error, QString& password) override;
    int openLoginBrowserAndWait(const QString& address) override;
    void poolFinished(int seconds, int pictures) override;
    void openFolder(const QString& folder) override;

    // Seconds during which pictures were being downloaded (listing and page collection apart).
    double downloadPhaseSeconds() const;
    int rows() const { return m_rows; }
    QList<AlbumOutcome> outcomes() const;

    // For the progress line: whether a download runs, and its latest counts.
    struct Counts {
        bool active = false;
        int picturesDone = 0, picturesKnown = 0, albumsDone = 0, albums = 0;
    };
    Counts counts() const;

private:
    void notice(const QString& text); // a line on standard error unless quiet

    JobState& m_state;
    mutable std::mutex m_outLock;
    int m_rows = 0;
    QList<AlbumOutcome> m_outcomes;
    DownloadProgress m_last;
    bool m_active = false;
    // Time during which at least one album's pictures were being downloaded.
    std::chrono::steady_clock::time_point m_activeSince{};
    int m_activePools = 0;
    double m_phaseSeconds = 0;
};
