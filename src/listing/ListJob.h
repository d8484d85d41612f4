// The list job: "获取相册" turns a typed address into the album list, on a thread of its own.
#pragma once

#include <QString>

class JobState;
class JobHost;

// The button: starts a listing, or asks a running one to stop.
void StartOrStopListJob(JobState& state, JobHost& host);
// The thread body.
int RunListJob(JobState& state, JobHost& host);

// The notice for an address that cannot be used.
QString BadAddressNotice();
// The one line that says why a listing found nothing: "host: cause" of the first page that failed.
QString FetchFailedText(const QString& failure);
// A folder text as the listing leaves it: cleaned, and ending in "/" unless empty.
QString FinishFolderText(QString text);
