// Why an album failed, in the download job's words: the window's state cell and a sync's list of failed
// albums say it alike.
#pragma once

#include "core/DownloadEvents.h"

#include <QString>

// The words of a cause that is the album's or its pages'; empty for pictures that did not arrive (each front
// end counts those its own way).
QString AlbumCauseText(AlbumOutcome::Cause cause);
