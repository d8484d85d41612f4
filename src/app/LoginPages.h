// Where each "<登录>" item opens the login browser. NORVALE_LOGIN_PAGES overrides the eleven site addresses
// ("|"-separated, in menu order, QQ to Hupu); the Yupoo one always follows the configured main host.
#pragma once

#include <QString>

// command: the menu item's number; addressBoxText and qqKind: for QQ's own space.
QString LoginStartAddress(int command, const QString& addressBoxText, int qqKind);
