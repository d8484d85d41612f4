// The window as the user left it: size and place, the list's column widths, the layout. Kept in a small
// file of its own in the data folder, beside the settings file and apart from it.
#pragma once

#include <QByteArray>
#include <QString>

struct WindowGeometry {
    QByteArray geometry; // QWidget::saveGeometry
    QByteArray columns;  // the list layout's header state
    bool thumbnails = false;

    static QString FilePath(const QString& dataDir); // dataDir ends in "/"
    // An absent or unreadable file gives empty values: the window's own defaults.
    static WindowGeometry Load(const QString& dataDir);
    // False when the file could not be written.
    bool save(const QString& dataDir) const;
};
