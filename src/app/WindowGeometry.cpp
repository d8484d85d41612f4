/*
 * Stores and restores the window's layout under three keys that load and save must spell alike, or
 * a value is silently lost.
 */
#include "app/WindowGeometry.h"

#include <QSettings>

QString WindowGeometry::FilePath(const QString& dataDir) {
    return dataDir + QStringLiteral("window.ini");
}

WindowGeometry WindowGeometry::Load(const QString& dataDir) {
    const QSettings file(FilePath(dataDir), QSettings::IniFormat);
    WindowGeometry g;
    g.geometry = file.value(QStringLiteral("window/geometry")).toByteArray();
    g.columns = file.value(QStringLiteral("window/columns")).toByteArray();
    g.thumbnails = file.value(QStringLiteral("window/thumbnails"), false).toBool();
    return g;
}

bool WindowGeometry::save(const QString& dataDir) const {
    // QSettings writes through a temporary file and a rename: a crash leaves the old file whole.
    QSettings file(FilePath(dataDir), QSettings::IniFormat);
    file.setValue(QStringLiteral("window/geometry"), geometry);
    // An empty columns leaves the key in the file alone, so widths saved earlier survive.
    if (!columns.isEmpty()) file.setValue(QStringLiteral("window/columns"), columns);
    file.setValue(QStringLiteral("window/thumbnails"), thumbnails);
    // Write errors show only once the file is written, so status() is read after this.
    file.sync();
    return file.status() == QSettings::NoError;
}
