// "sync": checks the followed addresses (all, or those named) and downloads what is new of each.
#pragma once

class CliJobEvents;
class JobState;
class SettingsStore;
struct CommandLine;

int RunSync(JobState& state, SettingsStore& settings, CliJobEvents& events, const CommandLine& command);
