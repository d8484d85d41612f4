// The two output streams of norvale-cli: lines never interleave with each other or with the progress line.
#pragma once

#include <QString>

#include <mutex>

// Serialises what goes to the terminal: text lines and the progress line.
std::mutex& TerminalLock();
// Site text on a terminal: control characters become "?", so no page can send escape sequences.
QString Printable(const QString& text);
bool ErrorIsTerminal();
// One line on standard error (made printable); on a terminal it first clears the progress line.
void ErrorLine(const QString& text);
// One line on standard output, as given; the progress line is cleared first when it shares the terminal.
void OutputLine(const QString& text);
// Text on standard output as it is (usage, version).
void OutputText(const QString& text);
