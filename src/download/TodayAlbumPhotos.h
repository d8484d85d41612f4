// Reads every page of one album of today's photo site and hands each picture to the naming step.
#pragma once

class CoreState;
class JobHost;

void ParseTodayAlbumPhotos(CoreState& state, JobHost& host, int albumIndex);
