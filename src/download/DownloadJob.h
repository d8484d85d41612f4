// The download job: the albums of a request, one after another, their pictures downloaded side by side.
#pragma once

#include "download/DownloadRequest.h"

#include <QString>

class JobEvents;
class JobQuestions;
class JobState;

// Runs the request on the caller's thread with the download state and stop flag of state, and returns what it
// did. The download state is running while it runs (begun here unless the caller began it), idle again at its
// end.
DownloadResult RunDownload(const DownloadRequest& request, JobEvents& events, JobQuestions& questions,
                           JobState& state);
// Starts RunDownload on the download thread of state. False (and nothing started) when a download runs or no
// thread could start.
bool StartDownloadJob(JobState& state, DownloadRequest request, JobEvents& events, JobQuestions& questions);

QString NoAlbumSelectedNotice();
// The question before a protected album's password, naming the album.
QString ProtectedAlbumQuestion(const QString& albumName);
// The detail line at the end of a job in which pictures failed.
QString FailedPicturesText(int failed);
// The detail line at the end of a job: failed pictures, videos downloaded and skipped; empty when there were
// none.
QString JobSummaryText(int failed, int videos, int fetchedVideos = 0);
