// The list job: an address turns into the member's albums, each reported as it is found.
#pragma once

#include "core/Listing.h"
#include "core/StopToken.h"

#include <QString>

class JobQuestions;
class ListEvents;

// Lists the albums of the request's address on the caller's thread and returns the listing (also given to
// events.listingEnded, unless the address was refused). A stop ends it at once.
Listing RunJob(const ListRequest& request, ListEvents& events, JobQuestions& questions, StopToken stop);

// The notice for an address that cannot be used.
QString BadAddressNotice();
// The one line that says why a listing found nothing: "host: cause" of the first page that failed.
QString FetchFailedText(const QString& failure);
// The same for a list page after others were read: it names the page.
QString PageFailedText(int page, const QString& failure);
// A listing that stopped after page `page` at the bound no real store reaches.
QString StoppedAtBoundText(int page, const QString& why);
