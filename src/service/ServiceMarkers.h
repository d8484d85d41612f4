// The fixed texts that cut the configuration service's pages into sections, kept scrambled in the program.
#pragma once

#include <QString>

enum class ServiceMarker {
    DirectoryStart,
    DirectoryEnd,
    CandidatesStart,
    CandidatesEnd,
    FieldsStart,
    FieldsEnd,
    StatusStart,
    StatusEnd,
    SitesStart,
    SitesEnd,
    CandidateSeparator,
    EditionPlaceholder,
};

QString MarkerText(ServiceMarker which);
