// The exit statuses of norvale-cli.
#pragma once

enum : int {
    kExitDone = 0,             // list: albums found; download: ran to its end, every picture arrived
    kExitEndedEarly = 1,       // list: no album; download: no album, bad save path, stopped
    kExitUsage = 2,            // usage error, rejected settings value
    kExitPicturesFailed = 3,   // download: some pictures (or album pages) failed
    kExitProtectedSkipped = 4, // download: protected albums were left out (3 and 5 win)
    kExitListCutShort =
        5, // a list page after the first could not be read: the albums found were used (3 wins)
};
