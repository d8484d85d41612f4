// "follow add|remove|list": the follow list of the data folder from the command line. Following from now on
// lists the address once, to mark what it lists now as seen.
#pragma once

class CliJobEvents;
class JobRunner;
class SettingsStore;
struct CommandLine;

int RunFollow(JobRunner& runner, const SettingsStore& settings, CliJobEvents& events,
              const CommandLine& command);
