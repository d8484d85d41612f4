#include "service/ServiceMarkers.h"

#include "text/HiddenText.h"

namespace {

// Each character one below its plain form; ShiftText(…, 1, 0) gives the marker.
const char* const kScrambled[] = {
    "Zmu,chq\\",    "Z.mu,chq\\",    "Zmu,b`mc\\",  "Z.mu,b`mc\\",  "Zmu,ehdkcr\\", "Z.mu,ehdkcr\\",
    "Zmu,rs`str\\", "Z.mu,rs`str\\", "Zmu,rhsdr\\", "Z.mu,rhsdr\\", "Zmu,mdws\\",   "zDCHSHNM|",
};

} // namespace

QString MarkerText(ServiceMarker which) {
    return ShiftText(QString::fromLatin1(kScrambled[static_cast<int>(which)]), 1, 0);
}
