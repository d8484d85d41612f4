// "settings" and "settings set KEY VALUE": the download settings, with the dialogs' checks.
#pragma once

#include <QStringList>

class SettingsStore;

// Returns the exit status: 0 done, 1 the settings file could not be written, 2 usage error or rejected value.
int RunSettingsCommand(SettingsStore& store, const QStringList& args);
