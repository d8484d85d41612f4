// --json: one compact JSON object a line, for scripts.
#pragma once

#include <QString>

struct AlbumRecord;
struct AlbumOutcome;
struct DownloadSummary;

// list: number, name, count (null when unknown), remark, protected, address, cover.
QString AlbumRowJson(int number, const AlbumRecord& record);
// download, per finished album: "type": "album", number, name, status (complete, failed, protected,
// stopped), pictures, failed, folder.
QString AlbumOutcomeJson(const AlbumOutcome& outcome, const AlbumRecord& record);
// download, at the end: "type": "summary", exit_status, the album counts by status, pictures, failures,
// skipped videos, bytes and seconds.
QString SummaryJson(const DownloadSummary& summary);
