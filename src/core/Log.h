// Diagnostic log: one switch for the game's own lines, errors always written; to stderr and optionally a
// file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zx::Log {

void SetEnabled(bool enabled);
bool Enabled();
// Also append every line to this file; an empty path stops writing to a file. False (said on stderr) when
// the file cannot be opened.
bool SetFile(const std::string& path);
// A line could not be written to the file since the last SetFile (said once on stderr).
bool FileFailed();
// Tests read what was logged through a listener; pass an empty function to remove it.
void SetListener(std::function<void(std::string_view)> listener);
// The crash reporter keeps the last lines through a listener of its own, beside the tests' one.
void SetCrashListener(std::function<void(std::string_view)> listener);

void Info(std::string_view line);
void Error(std::string_view line);

}  // namespace zx::Log
