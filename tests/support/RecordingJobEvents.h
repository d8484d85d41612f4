// A job's events and questions for tests: records what a job reported and asked, answers from its fields, and
// lets a test wait for an event instead of for time.
#pragma once

#include "core/DownloadEvents.h"
#include "core/JobQuestions.h"
#include "core/ListEvents.h"
#include "core/Listing.h"
#include "download/VerifyFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class RecordingJobEvents : public ListEvents,
                           public DownloadEvents,
                           public VerifyEvents,
                           public JobQuestions {
public:
    // Answers.
    bool answerYes = false;
    QStringList passwords; // the answers to password questions, in order; none left: cancelled
    std::function<int(const QString&)> onLoginBrowser; // what the user does in the browser
    // Run on the job's thread after the event is recorded.
    std::function<void(const AlbumRecord&)> onRow;
    std::function<void(const QString&)> onDetail;
    std::function<void(const DownloadProgress&)> onProgress;
    std::function<void()> onPasswordAsked; // before the answer is given

    mutable std::mutex lock;
    QStringList stages, details, problems, notices, questions, logins;
    QList<std::pair<QString, QString>> passwordQuestions; // prompt and error of each
    QStringList passwordStores;                           // the store each was asked for
    QList<AlbumRecord> rows;
    QList<Listing> listings;
    QList<DownloadStart> starts;
    QList<DownloadProgress> progressSteps; // every progress event's counts, in order
    QList<AlbumOutcome> albums;            // albums of a download as they ended
    QList<std::pair<int, int>> pools;
    QList<DownloadEnd> ends;
    QStringList albumFolders; // each album's folder as it was made
    int listingsStarted = 0;

    // Waits until done holds (checked under the lock after every event), at most ms; false when it never did.
    bool waitUntil(const std::function<bool()>& done, int ms = 30000) {
        std::unique_lock g(lock);
        return m_changed.wait_for(g, std::chrono::milliseconds(ms), done);
    }

    void stageChanged(const QString& t) override {
        record([&] { stages << t; });
    }
    void detailChanged(const QString& t) override {
        record([&] { details << t; });
        if (onDetail) onDetail(t);
    }
    void problem(const QString& t) override {
        record([&] { problems << t; });
        detailChanged(t); // where the window shows it
    }
    void notice(const QString& t) override {
        record([&] { notices << t; });
    }
    void listingStarted() override {
        record([&] { ++listingsStarted; });
    }
    void albumListed(const AlbumRecord& r) override {
        record([&] { rows << r; });
        if (onRow) onRow(r);
    }
    void listingEnded(const Listing& l) override {
        record([&] { listings << l; });
    }
    void downloadStarted(const DownloadStart& s) override {
        record([&] { starts << s; });
    }
    void progress(const DownloadProgress& p, const QString& t) override {
        record([&] { progressSteps << p; });
        detailChanged(t);
        if (onProgress) onProgress(p);
    }
    void albumFolderReady(int, const QString& folder) override {
        record([&] { albumFolders << folder; });
    }
    void albumFinished(const AlbumOutcome& o) override {
        record([&] { albums << o; });
    }
    void poolFinished(int seconds, int pictures) override {
        record([&] { pools << std::make_pair(seconds, pictures); });
    }
    void downloadEnded(const DownloadEnd& e) override {
        record([&] { ends << e; });
    }

    bool askYesNo(const QString& text, const QString&) override {
        record([&] { questions << text; });
        return answerYes;
    }
    bool askPassword(const QString& store, const QString& prompt, const QString& error,
                     QString& password) override {
        if (onPasswordAsked) onPasswordAsked();
        std::lock_guard g(lock);
        passwordStores << store;
        passwordQuestions << std::make_pair(prompt, error);
        m_changed.notify_all();
        if (passwords.isEmpty()) return false;
        password = passwords.takeFirst();
        return true;
    }
    int openLoginBrowserAndWait(const QString& a) override {
        record([&] { logins << a; });
        return onLoginBrowser ? onLoginBrowser(a) : 0;
    }

private:
    template <class F> void record(F f) {
        {
            std::lock_guard g(lock);
            f();
        }
        m_changed.notify_all();
    }
    std::condition_variable m_changed;
};
