// The list job: an address turns into the member's albums, each reported as it is found.
#pragma once

#include "core/Listing.h"

#include <QString>

#include <atomic>
#include <cstdint>

class JobEvents;
class JobQuestions;
class JobState;

// Lists the albums of the request's address on the caller's thread and returns the listing (also given to
// events.listingEnded, unless the address was refused). stop ends it at once.
Listing ListAlbums(const ListRequest& request, JobEvents& events, JobQuestions& questions,
                   const std::atomic<uint8_t>& stop);
// ListAlbums with the list state and stop flag of state: running while it runs (begun here unless the caller
// began it), idle again at its end.
Listing RunListJob(JobState& state, const ListRequest& request, JobEvents& events, JobQuestions& questions);
// Starts RunListJob on the list thread of state, with its stop flag; the list state is idle again once the
// listing ended. False (and nothing started) when a listing runs or no thread could start.
bool StartListJob(JobState& state, const ListRequest& request, JobEvents& events, JobQuestions& questions);

// The notice for an address that cannot be used.
QString BadAddressNotice();
// The one line that says why a listing found nothing: "host: cause" of the first page that failed.
QString FetchFailedText(const QString& failure);
