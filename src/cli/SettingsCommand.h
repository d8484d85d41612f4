// "settings" and "settings set KEY VALUE": the current site's settings, with the dialogs' checks.
#pragma once

#include <QStringList>

class SettingsStore;

// Returns the exit status: 0 done, 1 the settings file could not be written, 2 usage error or rejected value.
int RunSettingsCommand(SettingsStore& store, int listType, const QStringList& args);
