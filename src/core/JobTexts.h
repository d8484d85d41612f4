// What every job says while it runs, whichever its kind: the window shows it in its status lines, the command
// line on standard error, tests record it. Jobs call from their own threads; nothing here waits for a person.
#pragma once

#include <QString>

class JobTexts {
public:
    virtual ~JobTexts() = default;

    // Status lines: the stage of the job, and its detail (a busy site's wait, a count).
    virtual void stageChanged(const QString& text) { (void)text; }
    virtual void detailChanged(const QString& text) { (void)text; }
    // Why a job could not do its work (a page that could not be read), shown where the detail text goes; a
    // front end that shows little else still shows this.
    virtual void problem(const QString& text) { (void)text; }
    // A word the user must see (an error of the job or its input): the window shows it in a box of its own
    // while the job goes on.
    virtual void notice(const QString& text) { (void)text; }
    // The same with its details as the fetch worded them (libcurl's words), for a front end that shows
    // them apart.
    virtual void detailedNotice(const QString& text, const QString& details) {
        (void)details;
        notice(text);
    }
    // A transfer's failure ("host: cause") as this front end words it for its user.
    virtual QString failureWords(const QString& failure) const { return failure; }
};
