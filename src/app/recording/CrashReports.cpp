/*
 * Gathers what a crash report needs in fixed buffers while the program runs, and writes the report
 * when a fatal signal or an uncaught exception ends it. Install sets up both handlers and a log
 * listener that fills a ring of recent lines; SetRecording names a file to be copied into the
 * report. Beside the report goes a marker file with its path, which AnnounceLast logs and removes
 * on a later run before it deletes the oldest reports. The two handlers share one flag, so a
 * process writes at most one report.
 */
#include "app/recording/CrashReports.h"

#ifndef __EMSCRIPTEN__
#include <execinfo.h>
#endif
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

#include "core/Log.h"

namespace zx::CrashReports {
namespace {

constexpr size_t kPathBytes = 4096;
constexpr int kLogLines = 40;
constexpr size_t kLogLineBytes = 300;
// SIGABRT is among them, so a plain abort() leaves a report too.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Names the newest report, left for the next launch to announce.
constexpr const char* kPendingName = "last-crash";

// All a report needs, set aside before any crash: the handler allocates nothing.
struct Prepared {
    char folder[kPathBytes] = {};
    char recording[kPathBytes] = {};
    char version[64] = {};
    // A ring of log lines; a slot that starts with a zero byte has not been used.
    char logLines[kLogLines][kLogLineBytes] = {};
    // The slot to be written next. Atomic because WriteReport reads it without taking the writers'
    // mutex.
    std::atomic<int> nextLogLine{0};
    // Set by exchange, so of two threads crashing together just one goes on to write.
    std::atomic<bool> reporting{false};
    bool installed = false;
};

// Never deleted, so a crash while static objects are being destroyed still finds it. Install calls
// this before it sets the handlers, which keeps the allocation out of them.
Prepared& State() {
    static Prepared* prepared = new Prepared;
    return *prepared;
}

// Cuts the text to fit and always ends it with a zero byte, so `size` must be at least 1. A log
// line of 500 bytes keeps its first 299.
void Copy(char* target, size_t size, std::string_view text) {
    size_t n = std::min(size - 1, text.size());
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

// write may take part of the text or be interrupted by a signal, so it goes on until all is out.
// Other errors end it quietly, as a crashing process has nowhere to report them.
void Put(int fd, const char* text, size_t size) {
    while (size > 0) {
        ssize_t got = write(fd, text, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return;
        }
        text += got;
        size -= size_t(got);
    }
}

void Put(int fd, const char* text) {
    Put(fd, text, std::strlen(text));
}

// Decimal digits of a number, zero-padded to `width`, into `out` (at least 24 bytes).
void Digits(unsigned long long value, int width, char* out) {
    char reversed[24];
    int n = 0;
    // Runs at least once, so that 0 gives "0". The digits come out lowest first and are turned
    // round below; 1234 at width 12 ends as "000000001234".
    do {
        reversed[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 23);
    while (n < width && n < 23) {
        reversed[n++] = '0';
    }
    for (int i = 0; i < n; ++i) {
        out[i] = reversed[n - 1 - i];
    }
    out[n] = '\0';
}

void PutNumber(int fd, unsigned long long value) {
    char text[24];
    Digits(value, 1, text);
    Put(fd, text);
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGBUS:
            return "SIGBUS (bus error)";
        case SIGFPE:
            return "SIGFPE (arithmetic fault)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGABRT:
            return "SIGABRT (abort)";
        default:
            return "a fatal signal";
    }
}

void CopyFile(int out, const char* path) {
    int in = open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        Put(out, "(none)\n");
        return;
    }
    // Static to keep 16 KB off the handler's small stack. Sharing it is fine because the reporting
    // flag lets one writer in.
    static char buffer[16384];
    ssize_t got = 0;
    while ((got = read(in, buffer, sizeof buffer)) > 0) {
        Put(out, buffer, size_t(got));
    }
    close(in);
}

// Writes the report; async-signal-safe from here down.
void WriteReport(const char* cause, const char* detail) {
    Prepared& state = State();
    char path[kPathBytes + 64];
    char stamp[24];
    char pid[24];
    // The fixed width is what lets Reports sort by name and get the order of time.
    Digits(static_cast<unsigned long long>(time(nullptr)), 12, stamp);
    Digits(static_cast<unsigned long long>(getpid()), 1, pid);
    size_t used = 0;
    const char* parts[] = {state.folder, "/crash-", stamp, "-", pid, ".txt"};
    for (const char* part : parts) {
        size_t n = std::strlen(part);
        // Leaves room for the closing zero byte. A path that does not fit is given up, not cut,
        // since a cut one would name another file.
        if (used + n + 1 > sizeof path) {
            return;
        }
        std::memcpy(path + used, part, n);
        used += n;
    }
    path[used] = '\0';
    // Made when first needed: a data folder that never saw a crash has no such folder.
    mkdir(state.folder, 0755);
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    Put(fd, "Zorvex crash report\nversion: ");
    Put(fd, state.version);
    Put(fd, "\ncause: ");
    Put(fd, cause);
    Put(fd, detail);
    Put(fd, "\ntime (seconds since 1970, UTC): ");
    PutNumber(fd, static_cast<unsigned long long>(time(nullptr)));
    Put(fd, "\nprocess: ");
    Put(fd, pid);
    Put(fd, "\n\nback trace:\n");
#ifndef __EMSCRIPTEN__
    void* frames[64];
    int depth = backtrace(frames, 64);
    backtrace_symbols_fd(frames, depth, fd);
#endif
    Put(fd, "\nlast log lines:\n");
    // In a full ring the next slot holds the oldest line, so starting there prints them in order.
    // After 45 lines it is 5, and slots 5 to 39 come before 0 to 4. After 3 lines, the empty slots
    // 3 to 39 are skipped first.
    int next = state.nextLogLine.load();
    for (int i = 0; i < kLogLines; ++i) {
        const char* line = state.logLines[(next + i) % kLogLines];
        if (*line) {
            Put(fd, line);
            Put(fd, "\n");
        }
    }
    Put(fd, "\nrecording so far:\n");
    if (*state.recording) {
        CopyFile(fd, state.recording);
    } else {
        Put(fd, "(none)\n");
    }
    close(fd);

    char pending[kPathBytes + 32];
    size_t folderLength = std::strlen(state.folder);
    // The folder has at most 4095 characters, so with the slash, the name and its zero byte it
    // fits the 32 spare bytes.
    std::memcpy(pending, state.folder, folderLength);
    pending[folderLength] = '/';
    std::memcpy(pending + folderLength + 1, kPendingName, std::strlen(kPendingName) + 1);
    // Written once the report is closed, so the marker does not name a report that was never
    // begun.
    int marker = open(pending, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (marker >= 0) {
        Put(marker, path);
        close(marker);
    }
}

void OnFatalSignal(int signal) {
    Prepared& state = State();
    // An uncaught exception has written its report already and aborts; a second fault while writing one
    // ends the process without another.
    if (!state.reporting.exchange(true)) {
        WriteReport(SignalName(signal), "");
    }
    // The handler was reset on entry: the signal now ends the process as it would have.
    raise(signal);
}

void OnTerminate() {
    Prepared& state = State();
    if (!state.reporting.exchange(true)) {
        std::string what = "(not a std::exception)";
        if (std::exception_ptr current = std::current_exception()) {
            try {
                // Rethrowing is how the exception's type is found; one not derived from
                // std::exception keeps the text set above.
                std::rethrow_exception(current);
            } catch (const std::exception& error) {
                what = error.what();
            } catch (...) {
            }
        } else {
            what = "(std::terminate called with no exception)";
        }
        WriteReport("uncaught exception: ", what.c_str());
    }
    // Raises SIGABRT, and OnFatalSignal then finds the flag set and writes no second report.
    std::abort();
}

// The mutex is for threads logging at once. The handler must not take it, as the crashed thread
// may be holding it.
void RememberLogLine(std::string_view line) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    Prepared& state = State();
    int slot = state.nextLogLine.load();
    Copy(state.logLines[slot], kLogLineBytes, line);
    // Moves on only after the text is copied, so the line being written is not yet counted as the
    // newest.
    state.nextLogLine.store((slot + 1) % kLogLines);
}

std::vector<std::filesystem::path> Reports(const std::string& dataDir) {
    std::vector<std::filesystem::path> reports;
    std::error_code failed;
    // With no crash folder the error code is set and the loop has nothing to visit, which gives an
    // empty list. The marker file fails the name test and is not taken for a report.
    for (const auto& entry : std::filesystem::directory_iterator(Folder(dataDir), failed)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("crash-") && name.ends_with(".txt") && entry.is_regular_file(failed)) {
            reports.push_back(entry.path());
        }
    }
    // The time stamp is zero-padded: names sort as the reports were written.
    std::sort(reports.begin(), reports.end());
    return reports;
}

}  // namespace

std::string Folder(const std::string& dataDir) {
    return dataDir + "/crash-reports";
}

void Install(const std::string& dataDir, const std::string& version) {
    Prepared& state = State();
    Copy(state.folder, sizeof state.folder, Folder(dataDir));
    Copy(state.version, sizeof state.version, version);
    // A second call changes the folder and version, which the handlers read from State, but sets
    // nothing up again.
    if (state.installed) {
        return;
    }
    state.installed = true;
#ifndef __EMSCRIPTEN__
    // backtrace loads libgcc on its first call, which allocates: done here, not in the handler.
    void* warmUp[4];
    backtrace(warmUp, 4);
    // A stack overflow leaves no stack for the handler: it runs on its own.
    static std::vector<char> alternate(std::max<size_t>(SIGSTKSZ, 64 * 1024));
    // The system keeps just the pointer, so the memory has to outlive this call; hence the static
    // vector.
    stack_t stack{};
    stack.ss_sp = alternate.data();
    stack.ss_size = alternate.size();
    sigaltstack(&stack, nullptr);
#endif
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    // SA_RESETHAND puts back the default action on entry, without which the raise in OnFatalSignal
    // would call the handler again. SA_ONSTACK selects the stack set up above.
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals) {
        sigaction(signal, &action, nullptr);
    }
    std::set_terminate(OnTerminate);
    Log::SetCrashListener(RememberLogLine);
}

// May be called again as the recording changes. An empty path makes the report say "(none)".
void SetRecording(const std::string& path) {
    Copy(State().recording, sizeof State().recording, path);
}

void AnnounceLast(const std::string& dataDir) {
    std::string marker = Folder(dataDir) + "/" + kPendingName;
    std::error_code failed;
    if (std::filesystem::is_regular_file(marker, failed)) {
        std::string report;
        if (FILE* in = std::fopen(marker.c_str(), "rb")) {
            // As large as the path buffer in WriteReport, so the longest path it can write is read
            // whole.
            char buffer[kPathBytes + 64];
            size_t got = std::fread(buffer, 1, sizeof buffer, in);
            report.assign(buffer, got);
            std::fclose(in);
        }
        // Removed before the message is logged, so a crash is announced once even if its marker
        // was empty.
        std::filesystem::remove(marker, failed);
        if (!report.empty()) {
            Log::Error("the last run crashed; its report is " + report);
        }
    }
    std::vector<std::filesystem::path> reports = Reports(dataDir);
    // The oldest come first, so the newest kKept stay. Adding to i, where subtracting from size()
    // would wrap round, keeps the test right with fewer reports than that.
    for (size_t i = 0; i + kKept < reports.size(); ++i) {
        std::filesystem::remove(reports[i], failed);
    }
}

// Reports sorts oldest first, so the last entry is the newest.
std::optional<std::string> Newest(const std::string& dataDir) {
    std::vector<std::filesystem::path> reports = Reports(dataDir);
    if (reports.empty()) {
        return std::nullopt;
    }
    return reports.back().string();
}

}  // namespace zx::CrashReports
