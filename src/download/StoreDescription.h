// A store album's description (the gallery subtitle of its header) as the text of the description file.
#pragma once

#include <QString>

// Line breaks as CR LF, tags dropped, entities decoded, a link the site wraps ("…/external?url=…") as its
// plain target; trimmed. Empty when the page has none.
QString StoreAlbumDescription(const QString& html);
