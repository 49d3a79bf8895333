/*
 * Turns each event into a time-stamped record, adds it to the history and hands it to the
 * recorders in the order they were added. The two file functions build on this: each opens a
 * stream, stores it in the shared state and adds a recorder that writes one JSON line per event.
 * Nothing here takes a lock, so calls must not overlap between threads.
 */
#include "platform/analytics/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/Log.h"
#include "core/RegularFile.h"
#include "engine/scene/Time.h"

namespace zx::Analytics {
namespace {

struct State {
    std::vector<std::function<void(const Record&)>> recorders;
    std::vector<Record> history;
    std::vector<std::unique_ptr<std::ofstream>> files;
    // The player's own event log in the data folder, opened without following a link in its place.
    std::vector<std::unique_ptr<FILE, int (*)(FILE*)>> folderFiles;
    // A file stopped taking events (full disk, a device that refuses writes); logged once.
    bool writeFailed = false;
};

State& Get() {
    static State state;
    return state;
}

void Emit(Record record) {
    State& state = Get();
    // The history is filled first, so a recorder that reads History() already finds this event. A
    // recorder must not add or clear recorders, because the loop below walks that same vector.
    state.history.push_back(record);
    for (auto& recorder : state.recorders) {
        recorder(record);
    }
}

}  // namespace

nlohmann::json ToJson(const Record& record) {
    return {{"t", record.t}, {"dest", record.dest}, {"name", record.name}, {"params", record.params}};
}

void LogEvent(const std::string& name, const nlohmann::json& params) {
    Emit({Time::realtimeSinceStartup, "analytics", name,
          params.is_object() ? params : nlohmann::json::object()});
}

void CustomEvent(const std::string& name) {
    Emit({Time::realtimeSinceStartup, "engine", name, nlohmann::json::object()});
}

bool AppendToFile(const std::string& path) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*file) {
        Log::Error("cannot write events to " + path);
        return false;
    }
    // The stream lives on the heap, so this pointer stays valid when the vector of files grows; it
    // dies in ClearRecorders.
    std::ofstream* out = file.get();
    Get().files.push_back(std::move(file));
    AddRecorder([out, path](const Record& record) {
        *out << ToJson(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // Flushing per event makes a failed write show in the stream state at once.
        out->flush();
        if (!*out && !Get().writeFailed) {
            Get().writeFailed = true;
            Log::Error("cannot write events to " + path + "; later events are lost");
        }
    });
    return true;
}

bool AppendToRotatedFile(const std::string& path, std::uintmax_t maxBytes) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::uintmax_t size = fs::file_size(path, error);
    // A missing file sets the error, so a first launch skips the move. With a limit of 1000, a
    // file of 1000 bytes stays and one of 1001 moves.
    if (!error && size > maxBytes) {
        fs::path older = fs::path(path);
        // For example, events.jsonl becomes events.1.jsonl.
        older.replace_extension(".1" + fs::path(path).extension().string());
        fs::rename(path, older, error);
        if (error) {
            // A failed move is only logged; events then go on being appended to the oversized
            // file.
            Log::Error("cannot move the full event log " + path + " aside: " + error.message());
        }
    }
    // The file sits in a folder others may write to: a pipe there would hang every event, a link would
    // append them anywhere.
    std::string problem;
    int fd = OpenRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, problem);
    FILE* stream = fd >= 0 ? fdopen(fd, "a") : nullptr;
    if (!stream) {
        if (fd >= 0) {
            // Without a stream the descriptor is still ours to close; otherwise fclose does it.
            close(fd);
        }
        Log::Error("cannot write events to " + path + " (it " + problem + ")");
        return false;
    }
    Get().folderFiles.emplace_back(stream, &std::fclose);
    AddRecorder([stream, path](const Record& record) {
        std::string line =
            ToJson(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        bool written = std::fputs(line.c_str(), stream) >= 0 && std::fflush(stream) == 0;
        if (!written && !Get().writeFailed) {
            Get().writeFailed = true;
            Log::Error("cannot write events to " + path + "; later events are lost");
        }
    });
    return true;
}

void AddRecorder(std::function<void(const Record&)> recorder) {
    Get().recorders.push_back(std::move(recorder));
}

void ClearRecorders() {
    // Recorders go before the streams, since their lambdas hold raw pointers into them.
    Get().recorders.clear();
    Get().files.clear();
    Get().folderFiles.clear();
    Get().writeFailed = false;
}

bool WriteFailed() {
    return Get().writeFailed;
}

const std::vector<Record>& History() {
    return Get().history;
}
void ClearHistory() {
    Get().history.clear();
}

}  // namespace zx::Analytics
