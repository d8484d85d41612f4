// What a listing of an address covers: one album, every album of the member, or a part of them (a category,
// a collection, a search). Only a listing of every album can tell which albums are gone.
#pragma once

#include <QString>

enum class ListScope { OneAlbum, WholeMember, Part };

// For an address of the photo site (either layout); anything else reads as a part.
ListScope ListScopeOf(const QString& address);
