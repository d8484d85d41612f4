// The albums of a store (member) downloaded whole: the member folder's record (MemberRecord) holds them;
// earlier versions kept them in the dot-file ".complete-albums", one album id a line, which a new record
// takes in.
#pragma once

#include <QList>
#include <QSet>
#include <QString>

constexpr const char* COMPLETE_ALBUMS_FILE_NAME = ".complete-albums";

// The album's id from its page address (the number after "/albums/"), empty when it has none.
QString AlbumIdOf(const QString& albumAddress);
// The ids ".complete-albums" of a member folder holds; lines that are no album id are ignored.
QSet<QString> ReadCompleteAlbums(const QString& memberFolder);
// The albums downloaded whole into a member folder: its record's, else (a folder no version since has
// downloaded into) its ".complete-albums".
QSet<QString> CompleteAlbumsOf(const QString& memberFolder);
struct AlbumList;
// The albums of the list not downloaded whole into the member folder (an album without id is new), notice
// albums left out.
QList<int> NewAlbums(const AlbumList& list, const QString& memberFolder);
