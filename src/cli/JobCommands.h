// The two job commands: "list" and "download", each returning the exit status. Their jobs run on the
// runner, which a signal stops.
#pragma once

class CliJobEvents;
class JobRunner;
class SettingsStore;
struct CommandLine;

int ListCommand(JobRunner& runner, SettingsStore& settings, CliJobEvents& events, const CommandLine& command);
int DownloadCommand(JobRunner& runner, SettingsStore& settings, CliJobEvents& events,
                    const CommandLine& command);
