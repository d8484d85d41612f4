// The albums of a store (member) that were once downloaded whole, kept in the member folder so that a later
// run can tell the new albums from the finished ones: the dot-file ".complete-albums", one album id a line.
#pragma once

#include <QList>
#include <QSet>
#include <QString>

constexpr const char* COMPLETE_ALBUMS_FILE_NAME = ".complete-albums";

// The album's id from its page address (the number after "/albums/"), empty when it has none.
QString AlbumIdOf(const QString& albumAddress);
// The ids the record of a member folder holds; lines that are no album id are ignored.
QSet<QString> ReadCompleteAlbums(const QString& memberFolder);
// Adds one id, keeping what another program added meanwhile; false when the record could not be written.
bool AddCompleteAlbum(const QString& memberFolder, const QString& albumId);
struct AlbumList;
// The albums of the list that the record of the member folder does not hold (an album without id is new).
QList<int> NewAlbums(const AlbumList& list, const QString& memberFolder);
