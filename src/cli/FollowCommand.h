// "follow add|remove|list": the follow list of the data folder from the command line.
#pragma once

class SettingsStore;
struct CommandLine;

int RunFollow(const SettingsStore& settings, const CommandLine& command);
