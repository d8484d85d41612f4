// The arguments of norvale-cli. Options may come before or after the command; "--" ends them, and the
// KEY VALUE of "settings set" are taken as they are. "--name=value" works as "--name value".
#pragma once

#include "cli/AlbumSelection.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct CommandLine {
    enum class Command { None, Help, Version, List, Download, Verify, Settings, Follow, Sync };
    Command command = Command::None;
    QString problem; // a usage error, one line; the rest is unset then

    QString dataDir;
    QString cookieFile;
    QString caFile; // --cacert: authorities trusted besides the system's
    QString proxy;  // --proxy: over NORVALE_PROXY and the window's setting
    bool quiet = false;
    bool json = false;
    bool rateGiven = false; // --limit-rate: bytes a second for the whole job (0: none), over the setting
    int64_t limitRate = 0;
    QString address;
    // download
    QString savePath;     // list: where to look for albums downloaded whole before
    bool newOnly = false; // only albums the member folder's record does not hold
    bool albumsGiven = false;
    AlbumSelection albums;
    bool answerYes = false;
    bool verbose = false;
    // settings
    QStringList settingsArgs;
    // follow: add ADDRESS, remove ADDRESS|NUMBER, list
    enum class FollowAction { List, Add, Remove } followAction = FollowAction::List;
    // follow add: --from-now, --all, or neither (asked on a terminal)
    enum class FollowFrom { Ask, Now, All } followFrom = FollowFrom::Ask;
    // sync: the followed entries named (addresses or numbers; none: all)
    QStringList entries;
    bool checkOnly = false;
};

CommandLine ParseCommandLine(const QStringList& args);
