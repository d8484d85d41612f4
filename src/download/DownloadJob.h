// The download job: "下载" downloads the selected albums, one after another, on a thread of its own.
#pragma once

#include <QString>

struct DownloadJobState;

// The button: starts a job, or asks a running one to stop.
void StartOrStopDownloadJob(DownloadJobState& job);
// The thread body.
int RunDownloadJob(DownloadJobState& job);

QString NoAlbumSelectedNotice();
// The question before a protected album's password, naming the album.
QString ProtectedAlbumQuestion(const QString& albumName);
// The detail line at the end of a job in which pictures failed.
QString FailedPicturesText(int failed);
// The detail line at the end of a job: failed pictures, videos downloaded and skipped; empty when there were
// none.
QString JobSummaryText(int failed, int videos, int fetchedVideos = 0);
