// The password of a locked store on the command line: "--store-password TEXT" or NORVALE_STORE_PASSWORD.
#pragma once

#include <QString>
#include <QStringList>

// Takes "--store-password TEXT" out of args wherever it stands and blanks TEXT in argv (so the process list
// shows it no longer); without the option, the environment value. False when the option has no value.
// The password is never printed.
bool TakeStorePassword(QStringList& args, int argc, char** argv, QString& password);
