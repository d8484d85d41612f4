// The two job commands: "list" and "download", each returning the exit status.
#pragma once

class CliJobEvents;
class JobState;
class SettingsStore;
struct CommandLine;

int RunList(JobState& state, SettingsStore& settings, CliJobEvents& events, const CommandLine& command);
int RunDownload(JobState& state, SettingsStore& settings, CliJobEvents& events, const CommandLine& command);
