// A desktop notification through the freedesktop notification service on the session bus. Sent without
// waiting for an answer; where there is no bus or no service, nothing happens.
#pragma once

#include <QString>

namespace DesktopNotice {

void Send(const QString& title, const QString& body);

} // namespace DesktopNotice
