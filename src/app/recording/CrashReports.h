// Crash reports: when the game dies of a fatal signal, an abort or an uncaught exception, a report goes to
// the data folder's crash-reports/ with the version, the cause, a back trace, the last log lines and the
// session's recording so far. The next launch says in its log where it is; the newest five are kept.
#pragma once

#include <optional>
#include <string>

namespace zx::CrashReports {

inline constexpr int kKept = 5;

std::string Folder(const std::string& dataDir);
// From now on a crash writes a report into dataDir's folder. Everything a report needs is set aside here,
// since the handler may only make async-signal-safe calls.
void Install(const std::string& dataDir, const std::string& version);
// The recording file whose contents go into a report; empty for none.
void SetRecording(const std::string& path);
// Logs where the report of a run that died since the last launch is (once), and keeps the newest five.
void AnnounceLast(const std::string& dataDir);
// The newest report in dataDir's folder.
std::optional<std::string> Newest(const std::string& dataDir);

}  // namespace zx::CrashReports
