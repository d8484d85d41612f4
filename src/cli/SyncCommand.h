// "sync": checks the followed addresses (all, or those named) and downloads what is new of each.
#pragma once

class CliJobEvents;
class JobRunner;
class SettingsStore;
struct CommandLine;

int SyncCommand(JobRunner& runner, SettingsStore& settings, CliJobEvents& events, const CommandLine& command);
