// The check of what a member folder's record says is there: every recorded file present, of its recorded
// size, with a picture's (or video's) first bytes. An album with a file missing or damaged is no longer
// complete, so the next download of the new albums fetches exactly what is missing. Run as a job: the
// window's "检查文件" and the command line's "verify".
#pragma once

#include "core/JobKind.h"
#include "core/JobTexts.h"
#include "core/StopToken.h"

#include <QList>
#include <QString>
#include <QStringList>

class JobQuestions;
class MemberRecord;

struct FileProblem {
    enum class Kind { Missing, Changed, NotAPicture };
    Kind kind = Kind::Missing;
    QString albumId;
    QString albumTitle;
    QString path;
};

struct FolderCheck {
    QString memberFolder;
    int files = 0; // recorded files checked
    QList<FileProblem> problems;
    QString notWritten; // why the albums with a problem could not be marked; empty when they were
};

struct VerifyRequest {
    static constexpr JobKind kKind = JobKind::Verify;
    // The member folders that keep a record: the save folder itself and its sub-folders (a download puts
    // each member in a folder of its own under the save folder).
    QString saveFolder;
    QString memberKey;    // when given, the folders of that member only (see MemberKeyOf)
    QString memberFolder; // when given, this member folder only, whatever saveFolder holds
};

struct VerifyResult {
    QList<FolderCheck> folders; // every member folder checked, in order
    QStringList unreadable;     // member folders whose record could not be read (left as they are)
    int files = 0;
    int problems = 0;
    bool stopped = false; // a stop ended it: not every file was checked
};

class VerifyEvents : public virtual JobTexts {
public:
    // A member folder was checked (its problems found and its albums marked).
    virtual void folderChecked(const FolderCheck& check) { (void)check; }
};

// Checks the request's member folders on the caller's thread; each folder's record is opened once. No folder
// that keeps a record: an empty result.
VerifyResult RunJob(const VerifyRequest& request, VerifyEvents& events, JobQuestions& questions,
                    StopToken stop);

// "missing", "changed" or "not a picture".
QString FileProblemName(FileProblem::Kind kind);
