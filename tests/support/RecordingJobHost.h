// A job host for tests: records what a job asked of the window and answers from its fields.
#pragma once

#include "core/AlbumList.h"
#include "core/JobHost.h"
#include "core/JobState.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

// Plays the window for a job: calls that show something are appended to lists or counted, and
// calls that ask something are answered from fields the test filled in. The recording calls share
// one mutex, since a job thread writes while the test thread may read. The hooks run after that
// mutex is released, so a hook may read the records itself. The address, save path and selection
// are handed out without the mutex, so set them before the job starts.
class RecordingJobHost : public JobHost {
public:
    explicit RecordingJobHost(JobState& state) : state(state) {}

    // Held by reference: the JobState has to outlive this host, and addAlbumRow reads its album
    // list as it stands at the moment of the call.
    JobState& state;
    QString address;
    QString savePath;
    bool answerYes = false;
    QList<int> selection;
    std::function<void(int)> onRow;                    // runs on the job thread after each row
    std::function<int(const QString&)> onLoginBrowser; // what the user does in the browser
    std::function<void(const QString&)> onDetail;      // runs on the job thread after each detail text
    QStringList passwords; // the answers to password questions, in order; none left: cancelled

    // Hold this to read the records while a job may still run. It is not recursive, so code that
    // holds it must not call a recording method.
    mutable std::mutex lock;
    QStringList stages, details, messages, questions, completions, folders, logins, captions;
    QList<std::pair<QString, QString>> passwordQuestions; // prompt and error of each

    QList<AlbumRecord> rows;
    int listingLooks = 0, listingLeft = 0, downloadLooks = 0, downloadLeft = 0, clears = 0, finishes = 0;
    bool lastAlbumsFound = false;
    QList<std::pair<int, int>> pools;
    QList<DownloadProgress> progress;
    QStringList problems;
    QList<AlbumOutcome> albums; // albums of a download as they ended

    void setStageText(const QString& t) override {
        std::lock_guard g(lock);
        stages << t;
    }
    void setDetailText(const QString& t) override {
        {
            std::lock_guard g(lock);
            details << t;
        }
        if (onDetail) onDetail(t);
    }
    void showProgress(const DownloadProgress& p, const QString& t) override {
        {
            std::lock_guard g(lock);
            progress << p;
        }
        // Has to come after the lock is released, as setDetailText takes the same mutex. One
        // progress call therefore adds to both progress and details, and fires onDetail too.
        setDetailText(t);
    }
    void showProblem(const QString& t) override {
        {
            std::lock_guard g(lock);
            problems << t;
        }
        setDetailText(t); // where the window shows it
    }
    void albumFinished(const AlbumOutcome& o) override {
        std::lock_guard g(lock);
        albums << o;
    }
    void setAlbumCountCaption(const QString& t) override {
        std::lock_guard g(lock);
        captions << t;
    }
    bool message(const QString& text, MessageKind kind, const QString&) override {
        std::lock_guard g(lock);
        // Only a yes/no question can be turned down; other kinds land in messages and count as
        // accepted.
        if (kind == MessageKind::YesNo) {
            questions << text;
            return answerYes;
        }
        messages << text;
        return true;
    }
    void clearAlbumGrid() override {
        std::lock_guard g(lock);
        // clears keeps counting while rows starts over, so rows holds just what was added since
        // the last clear.
        ++clears;
        rows.clear();
    }
    void addAlbumRow(int i) override {
        const AlbumRecord r = CutAlbumNameForRow(state.m_pAlbumList, i);
        {
            std::lock_guard g(lock);
            rows << r;
        }
        if (onRow) onRow(i);
    }
    void finishAlbumRows() override {
        std::lock_guard g(lock);
        ++finishes;
    }
    QList<int> selectedAlbums() override { return selection; }
    void enterListingLook() override {
        std::lock_guard g(lock);
        ++listingLooks;
    }
    void leaveListingLook(bool found) override {
        std::lock_guard g(lock);
        ++listingLeft;
        lastAlbumsFound = found;
    }
    void enterDownloadLook() override {
        std::lock_guard g(lock);
        ++downloadLooks;
    }
    void leaveDownloadLook() override {
        std::lock_guard g(lock);
        ++downloadLeft;
    }
    QString addressText() override { return address; }
    QString savePathText() override { return savePath; }
    void addAddressCompletion(const QString& a) override {
        std::lock_guard g(lock);
        completions << a;
    }
    bool askPassword(const QString& prompt, const QString& error, QString& password) override {
        std::lock_guard g(lock);
        passwordQuestions << std::make_pair(prompt, error);
        // The question is recorded before this check, so a cancelled one counts as well. With two
        // passwords given, the third call returns false and leaves password as it was, and
        // passwordQuestions holds three entries.
        if (passwords.isEmpty()) return false;
        password = passwords.takeFirst();
        return true;
    }
    int openLoginBrowserAndWait(const QString& a) override {
        {
            std::lock_guard g(lock);
            logins << a;
        }
        return onLoginBrowser ? onLoginBrowser(a) : 0;
    }
    void poolFinished(int seconds, int pictures) override {
        std::lock_guard g(lock);
        pools << std::make_pair(seconds, pictures);
    }
    void openFolder(const QString& f) override {
        std::lock_guard g(lock);
        folders << f;
    }
};
