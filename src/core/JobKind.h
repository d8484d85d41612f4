// The kinds of job a front end starts: each request names its own.
#pragma once

#include <cstdint>

enum class JobKind : uint8_t {
    Listing,  // a member's albums into a listing
    Download, // albums of a listing into their folders
    Sync,     // the followed addresses checked, and their new albums downloaded
    Verify,   // the files the member folders' records hold, checked on disk
};
