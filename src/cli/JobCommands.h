// The two job commands: "list" and "download", each returning the exit status.
#pragma once

class CliJobHost;
class JobState;
struct CommandLine;

int RunList(JobState& state, CliJobHost& host);
int RunDownload(JobState& state, CliJobHost& host, const CommandLine& command);
