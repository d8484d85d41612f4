// The download job: the albums of a request, one after another, their pictures downloaded side by side.
#pragma once

#include "core/StopToken.h"
#include "download/DownloadRequest.h"

#include <QString>

class DownloadEvents;
class JobQuestions;

// Runs the request on the caller's thread and returns what it did. A stop ends the transfers in flight at
// once and begins no further album.
DownloadResult RunJob(const DownloadRequest& request, DownloadEvents& events, JobQuestions& questions,
                      StopToken stop);

QString NoAlbumSelectedNotice();
// The question before a protected album's password, naming the album.
QString ProtectedAlbumQuestion(const QString& albumName);
// An album complete with fewer items than the list counted (its count out of date), as the job says it.
QString CountOutOfDateText(const QString& albumName, int pageItems, int listed);
// Pictures that failed because the photo host no longer has them ("图片已被删除").
QString PicturesRemovedText(int removed);
// The detail line at the end of a job in which pictures failed.
QString FailedPicturesText(int failed);
// The detail line at the end of a job: failed pictures, videos downloaded and skipped; empty when there were
// none.
QString JobSummaryText(int failed, int videos, int fetchedVideos = 0, int bigCopies = 0,
                       int removedAlbums = 0);
