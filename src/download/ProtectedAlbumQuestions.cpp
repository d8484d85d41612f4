/*
 * Queues password questions and puts them to the user on one worker thread, which the first ask
 * starts. A question goes from m_waiting through AskToUnlock into m_answers, until takeAnswers
 * removes it. m_lock guards both queues, the count and the closing flag, and m_changed wakes
 * whoever waits on them. ask and finish touch m_thread without the lock, so they belong to one
 * thread.
 */
#include "download/ProtectedAlbumQuestions.h"

#include "core/JobQuestions.h"
#include "download/DownloadJob.h"

#include <QCoreApplication>

bool AskToUnlock(JobQuestions& questions, const QString& albumName, const QString& pageUrl,
                 const std::function<bool()>& stopping) {
    if (stopping() ||
        !questions.askYesNo(ProtectedAlbumQuestion(albumName),
                            QCoreApplication::translate("DownloadJob", "提示")) ||
        stopping())
        return false;
    questions.openLoginBrowserAndWait(pageUrl);
    return true;
}

ProtectedAlbumQuestions::ProtectedAlbumQuestions(JobQuestions& questions, std::function<bool()> stopping)
    : m_questions(questions), m_stopping(std::move(stopping)) {}

ProtectedAlbumQuestions::~ProtectedAlbumQuestions() {
    finish();
}

void ProtectedAlbumQuestions::finish() {
    {
        std::lock_guard guard(m_lock);
        // Setting m_closing and emptying m_waiting under one lock leaves run nothing to pick up,
        // so it returns once its present question is answered.
        m_closing = true;
        for (const Question& q : m_waiting)
            m_answers.push_back({q.position, false});
        m_waiting.clear();
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void ProtectedAlbumQuestions::ask(int position, const QString& albumName, const QString& pageUrl) {
    {
        std::lock_guard guard(m_lock);
        m_waiting.push_back({position, albumName, pageUrl});
        ++m_unanswered;
    }
    m_changed.notify_all();
    if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
}

void ProtectedAlbumQuestions::run() {
    for (;;) {
        Question q;
        {
            std::unique_lock guard(m_lock);
            m_changed.wait(guard, [this] { return m_closing || !m_waiting.empty(); });
            // The wait ends with an empty queue only when closing, so this is the thread's way
            // out.
            if (m_waiting.empty()) return;
            q = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        // Asked without the lock, so ask, takeAnswers and pending do not block while the user
        // thinks.
        const bool unlock = AskToUnlock(m_questions, q.albumName, q.pageUrl, m_stopping);
        {
            std::lock_guard guard(m_lock);
            m_answers.push_back({q.position, unlock});
        }
        m_changed.notify_all();
    }
}

std::vector<ProtectedAlbumQuestions::Answer> ProtectedAlbumQuestions::takeAnswers() {
    std::lock_guard guard(m_lock);
    std::vector<Answer> answers;
    answers.swap(m_answers);
    // Counted down on taking, not on answering, so pending stays true while an answer lies
    // unfetched: 3 asked and 1 taken leave 2.
    m_unanswered -= static_cast<int>(answers.size());
    return answers;
}

bool ProtectedAlbumQuestions::pending() const {
    std::lock_guard guard(m_lock);
    return m_unanswered > 0;
}

void ProtectedAlbumQuestions::waitForAnswer(std::chrono::milliseconds upTo) {
    std::unique_lock guard(m_lock);
    m_changed.wait_for(guard, upTo, [this] { return !m_answers.empty(); });
}
