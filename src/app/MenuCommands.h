// The menu bar's commands: option bits of the current site, the settings dialogs, help pages, the about box.
#pragma once

#include <cstdint>

class CNorvaleDlg;
class QMenu;

void WireMenuCommands(CNorvaleDlg& window);
// Check marks and enabled states of a popup from the current site's option bits (each time it opens).
void UpdateMenuStates(CNorvaleDlg& window, QMenu& popup);
// What the option commands do to the bits: most flip theirs; the two Taobao bits exclude each other.
uint16_t FlagsAfterCommand(uint16_t flags, int command);
