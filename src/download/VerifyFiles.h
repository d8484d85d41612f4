// The check of what a member folder's record says is there: every recorded file present, of its recorded
// size, with a picture's (or video's) first bytes. An album with a file missing or damaged is no longer
// complete, so the next download of the new albums fetches exactly what is missing.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
};

// The member folders that keep a record: the save folder itself and its sub-folders (a download puts each
// member in a folder of its own under the save folder). memberKey, when given, keeps those of that member
// only (see MemberKeyOf).
QStringList RecordedMemberFolders(const QString& saveFolder, const QString& memberKey = {});
// Checks one member folder and marks the albums with a problem not complete in its record.
FolderCheck CheckMemberFolder(const QString& memberFolder);
// "missing", "changed" or "not a picture".
QString FileProblemName(FileProblem::Kind kind);
