// The passwords of locked stores on the command line, each bound to its own store: "--store-password TEXT"
// belongs to the store of the command's address; NORVALE_STORE_PASSWORD holds lines "STORE:PASSWORD". A
// password is only ever sent to the store it was given for, and never printed.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Takes "--store-password TEXT" out of args wherever it stands and blanks TEXT in argv (so the process list
// shows it no longer). False when the option has no value.
bool TakeStorePassword(QStringList& args, int argc, char** argv, QString& password);

class StorePasswords {
public:
    // The password of a store named as its host's first label (any case); empty: none given.
    QString passwordFor(const QString& store) const;
    void set(const QString& store, const QString& password);
    // The environment form: one "STORE:PASSWORD" a line, split at the first colon. Returns the number of
    // lines that name no store (they are not used).
    int addLines(const QString& value);

private:
    QHash<QString, QString> m_byStore; // store in lower case
};
