// Addresses of the classic member pages of the photo site.
#pragma once

#include <QString>

// Rewrites a photo-site address into the member's album-list address (or one album's).
QString NormaliseClassicAddress(const QString& trimmedAddress);
