// The job host of the command line: texts go to standard error, album rows to standard output,
// questions are answered from the flags.
#pragma once

#include "core/JobHost.h"

#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>

class JobState;

// Serialises what goes to the terminal: text lines and the progress line.
std::mutex& TerminalLock();
// Site text on a terminal: control characters become "?", so no page can send escape sequences.
QString Printable(const QString& text);

class CliJobHost : public JobHost {
public:
    explicit CliJobHost(JobState& state) : m_state(state) {}

    QString address;
    QString savePath;
    bool answerYes = false;
    QString storePassword; // the answer to a locked store's question; empty: none given
    QList<int> selection;  // empty: every album
    bool selectAll = true;

    void setStageText(const QString& text) override;
    void setDetailText(const QString& text) override;
    void setAlbumCountCaption(const QString&) override {}
    void showProgress(const DownloadProgress& progress, const QString& text) override;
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

    bool printRows = true;
    bool quietCounts = false; // on a terminal the progress line shows the counts instead of their lines
    int rows() const { return m_rows; }

    // For the progress line: whether pictures are downloading, and the counts of the last picture that ended.
    bool downloading() const { return m_downloading.load(); }
    int albumDone() const { return m_albumDone.load(); }
    int albumPictures() const { return m_albumPictures.load(); }

private:
    JobState& m_state;
    std::mutex m_outLock;
    int m_rows = 0;
    // Time during which at least one album's pictures were being downloaded.
    std::chrono::steady_clock::time_point m_activeSince{};
    int m_activePools = 0;
    double m_phaseSeconds = 0;
    std::atomic<bool> m_downloading{false};
    std::atomic<int> m_albumDone{0}, m_albumPictures{0};
};
