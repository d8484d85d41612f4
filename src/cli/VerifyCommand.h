// "verify --save DIR [ADDRESS]": the files the member folders under DIR recorded, checked.
#pragma once

class JobRunner;
struct CommandLine;

// Returns the exit status: 0 every file there and whole, 1 no member folder keeps a record, 3 files missing
// or damaged (their albums are no longer complete).
int VerifyCommand(JobRunner& runner, const CommandLine& command);
