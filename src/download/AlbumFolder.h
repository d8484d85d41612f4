// An album's folder: its name under the member folder, and the step before its first picture is named (the
// folder made and cleaned of what a killed run left, the history of its last complete download read).
#pragma once

#include "core/AlbumList.h"
#include "settings/DownloadOptions.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// The final folder names of every album of a listing, in list order: prefix, name and suffix with their
// escapes, cleaned and cut to the name limit (empty: no folder of its own). Two albums never end in one
// folder: a name already taken gets " (k)". The same listing and rules always give the same names.
QStringList AlbumFolderNames(const std::vector<AlbumRecord>& albums, const NamingRules& rules);

// The same one album at a time, in list order, as a listing brings them: a name depends only on the albums
// before it.
class AlbumFolderNamer {
public:
    explicit AlbumFolderNamer(const NamingRules& rules) : m_rules(rules) {}
    QString next(const AlbumRecord& album);

private:
    const NamingRules m_rules;
    QSet<QString> m_taken;
    QHash<QString, unsigned> m_lastNumber;
};

// Makes the album's folder (its parents are there), removes the temporary files a killed run left in it,
// dates it now, and returns the address its history names: the first picture of its last complete download.
// made (when given) says whether this call made the folder: then it holds nothing, and nothing is looked for.
QString PrepareAlbumFolder(const QString& folder, bool* made = nullptr);
