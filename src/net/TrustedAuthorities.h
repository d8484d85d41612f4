// Certificate authorities the user trusts besides the system's, in PEM (as curl's --cacert, but added to the
// system's store rather than replacing it): `--cacert FILE` or NORVALE_CA_BUNDLE. Every TLS connection of the
// process checks with both; checking is never switched off.
#pragma once

#include <QString>

// Adds the authorities of the file. False (and nothing added) when it cannot be read or holds no certificate;
// error says why.
bool AddTrustedAuthorities(const QString& pemFile, QString* error = nullptr);
// Back to the system's store alone.
void ClearTrustedAuthorities();

typedef void CURL;
// Sets the handle's authorities: the system's with the added ones (nothing to do without any).
void ApplyTrustedAuthorities(CURL* curl);
