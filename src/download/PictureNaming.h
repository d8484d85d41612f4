// The naming step: a found picture gets its file name from the naming rules, unique in its folder.
#pragma once

#include "download/Picture.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

struct AlbumRecord;
struct NamingRules;

// The album and job values the naming escapes print.
struct NamingInputs {
    const NamingRules& rules;
    const AlbumRecord& album;
    int albumsChosen = 0; // "?6"
    int albumsListed = 0; // "?7"
    QString ownerFolder;  // "?8"
};

// The picture's name as the rules compose it (mode, prefix and suffix, escapes, find and replace), cleaned;
// number is the picture's place in its album, from 1.
QString ComposePictureName(const Picture& picture, int number, const NamingInputs& inputs);

// Whether the rules' texts print the job's counts ("?6", "?7"): known only once the whole list is read.
bool NamingUsesTotals(const NamingRules& rules);

bool HasPictureExtension(const QString& fileName);

// The file names one album has taken, so that an album of thousands of like-named photos is named in linear
// time.
class AlbumFileNames {
public:
    // A file name in folder for a composed name: cut so that the path stays near 250 characters, the picture
    // extension it has kept (else extension given), numbered "(k)" when taken by this album, (with several
    // albums in one folder) by a path of planned, or by a file occupied says is another's.
    QString choose(const QString& composed, const QString& extension, const QString& folder,
                   const QSet<QString>& planned, const std::function<bool(const QString&)>& occupied = {});
    // The name is used: this album and planned hold it from now on.
    void keep(const QString& fileName, const QString& folder, QSet<QString>& planned);

private:
    QSet<QString> m_taken;                 // case-folded
    QHash<QString, unsigned> m_lastNumber; // the last number given to each numbering base
};
