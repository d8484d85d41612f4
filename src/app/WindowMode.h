// What the window is doing, from which every control's enabled state follows (MainWindow::updateActionState).
// A sync and a files check run beside the window's own listing or download, so a mode is a set.
#pragma once

#include <QFlags>

enum class WindowMode : unsigned {
    Idle = 0,
    Listing = 1,     // "获取相册" runs
    Downloading = 2, // "下载" runs
    Syncing = 4,     // the followed addresses are checked, or their new albums downloaded
    Checking = 8,    // "检查文件" runs
};
Q_DECLARE_FLAGS(WindowModes, WindowMode)
Q_DECLARE_OPERATORS_FOR_FLAGS(WindowModes)
