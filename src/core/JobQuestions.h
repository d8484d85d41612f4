// What a job asks the user while it runs. The window asks with its dialogs, the command line answers from its
// flags, tests from their fields. Jobs ask from their own threads and wait for the answer.
#pragma once

#include <QString>

class JobQuestions {
public:
    virtual ~JobQuestions() = default;

    // A Yes/No question under the caption; true for Yes.
    virtual bool askYesNo(const QString& text, const QString& caption) = 0;
    // Asks for the password of a locked store (its name, the first label of its host): prompt says what for,
    // error why the last answer was not taken (empty the first time). False when none is given (cancelled, or
    // none for this store). Never logged nor shown.
    virtual bool askPassword(const QString& store, const QString& prompt, const QString& error,
                             QString& password) = 0;
    // Opens the login browser at an address and returns when the user closed it (its result).
    virtual int openLoginBrowserAndWait(const QString& address) = 0;
    // True when a person answers (a window): the job then asks beside its work, which goes on meanwhile. An
    // answer given at once (flags, tests) is asked for in place, so albums end in job order.
    virtual bool waitsForAPerson() const { return false; }
};

// Nobody to ask (a job in the background, a check): every question is No, no password is given and no
// browser opens, so what needs a person is left as it is.
class NoOneToAsk : public JobQuestions {
public:
    bool askYesNo(const QString&, const QString&) override { return false; }
    bool askPassword(const QString&, const QString&, const QString&, QString&) override { return false; }
    int openLoginBrowserAndWait(const QString&) override { return 0; }
};
