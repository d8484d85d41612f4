// Why a transfer failed, as each front end tells its user. The fetch words a failure in libcurl's terms
// ("host: cause"), which the debug log and a box's details keep; the window says it in its own language with
// what can be done in the window, the command line names the options that help.
#pragma once

#include <QString>

// The cause the fetch gives when the site's certificate was refused, and when the proxy could not be reached.
QString UntrustedCertificateCause(const QString& libcurlWords);
QString UnreachableProxyCause(const QString& proxyHostPort, const QString& libcurlWords);
bool IsUntrustedCertificateFailure(const QString& failure);
bool IsUnreachableProxyFailure(const QString& failure);

// A failure ("host: cause", or a cause alone) in the window's words: the certificate, the proxy, a refused
// connection, an unknown host, a time-out and an error status in the interface language with what to do;
// any other cause as it is.
QString WindowFailureText(const QString& failure);
// A failure as the command line prints it: as the fetch words it, with the option that helps.
QString CommandLineFailureText(const QString& failure);
// That option's line alone; empty when no option helps.
QString CommandLineHint(const QString& failure);
