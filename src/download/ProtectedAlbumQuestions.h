// The questions of protected albums, asked beside the job: while the user thinks about one (and logs in), the
// other albums go on downloading. Questions are asked one at a time, in the order they came, on a thread of
// their own; the job takes the answers between albums.
#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class JobQuestions;

// Asks whether to give a protected album's password and, on Yes, opens the login browser on its page until
// the user closes it. True when the page is worth reading again; a stop (before or after the answer) is a No.
bool AskToUnlock(JobQuestions& questions, const QString& albumName, const QString& pageUrl,
                 const std::function<bool()>& stopping);

class ProtectedAlbumQuestions {
public:
    struct Answer {
        int position = 0;    // the album, 1-based among the job's albums
        bool unlock = false; // Yes, and the login browser was closed again: its page may be read now
    };
    // stopping tells whether a stop came: a Yes then opens no browser.
    ProtectedAlbumQuestions(JobQuestions& questions, std::function<bool()> stopping);
    ~ProtectedAlbumQuestions(); // finishes
    // No more questions: the one being asked is waited for (the user's answer, or the front end closing);
    // those not yet asked become No answers.
    void finish();

    // Asks about the album whose first page (pageUrl) asked for a password.
    void ask(int position, const QString& albumName, const QString& pageUrl);
    // Answers that came since the last call, in the order asked.
    std::vector<Answer> takeAnswers();
    // Questions asked and not taken back as answers.
    bool pending() const;
    // Returns once an answer is there or the time is up.
    void waitForAnswer(std::chrono::milliseconds upTo);

private:
    struct Question {
        int position;
        QString albumName, pageUrl;
    };
    void run();

    JobQuestions& m_questions;
    std::function<bool()> m_stopping;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Question> m_waiting;
    std::vector<Answer> m_answers;
    int m_unanswered = 0; // asked and not taken, whether answered or not
    bool m_closing = false;
    std::thread m_thread;
};
