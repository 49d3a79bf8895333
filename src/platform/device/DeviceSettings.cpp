/*
 * Loads the settings in guarded steps: open, check kind and size, read, parse to a limited depth,
 * and require an object at the top. A failed step yields an empty object, so the typed getters
 * then give their fallbacks. Load() checks for an override, then its cached reading, then the
 * disk; callers take a section from the result and read members from that. The override and the
 * cache are shared without a lock.
 */
#include "platform/device/DeviceSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/Log.h"
#include "core/json/JsonReader.h"

namespace zx::DeviceSettings {
namespace {

// The settings file is small; anything larger is not ours.
constexpr off_t kMaxBytes = 1 << 20;
// Our sections nest three deep; the parsed tree is copied and printed recursively.
constexpr int kMaxDepth = 32;

// The reader knows of a fault only after a read, so the getters call this last.
void DefaultKept(const json::JsonReader& reader) {
    if (!reader.Ok()) {
        Log::Info("settings: " + reader.Fault() + "; default kept");
    }
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

// The whole file, or nothing (logged) when it is not a regular file of at most kMaxBytes. Opened without
// blocking, so a named pipe cannot hold up the launch; read in a bounded loop, so a file that grows (or a
// device behind a link) cannot exhaust memory.
std::optional<std::string> ReadSmallFile(const std::string& path) {
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile, and O_NOCTTY keeps a
    // terminal at this path from becoming the controlling one.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A missing file is the normal case for a player without settings, so it is not logged.
        if (errno != ENOENT) {
            Log::Info("settings: cannot read " + path + " (" + std::strerror(errno) + "); defaults used");
        }
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> text;
    // The open descriptor is examined, not the path, so the file checked is the file read even if
    // the path is replaced in between.
    if (fstat(fd, &info) != 0) {
        Log::Info("settings: cannot read " + path + " (" + std::strerror(errno) + "); defaults used");
    } else if (!S_ISREG(info.st_mode)) {
        Log::Info("settings: " + path + " is " + KindOf(info.st_mode) + ", not a file; defaults used");
    } else if (info.st_size > kMaxBytes) {
        Log::Info("settings: " + path + " is too large; defaults used");
    } else {
        text.emplace();
        char buffer[16384];
        ssize_t got = 0;
        // Size is tested before each append, so the text can pass the limit by one buffer at most:
        // 1048576 + 16384 = 1064960 bytes. Passing it is how a file that grew after fstat is
        // noticed.
        while ((got = read(fd, buffer, sizeof buffer)) > 0 && text->size() <= size_t(kMaxBytes)) {
            text->append(buffer, size_t(got));
        }
        // The loop reads once more before it sees that the text is too long, and that read may
        // fail too; the size test here lets such a file be reported as too large.
        if (got < 0 && text->size() <= size_t(kMaxBytes)) {
            Log::Info("settings: cannot read " + path + " (" + std::strerror(errno) + "); defaults used");
            text.reset();
        } else if (text->size() > size_t(kMaxBytes)) {
            Log::Info("settings: " + path + " is too large; defaults used");
            text.reset();
        }
    }
    close(fd);
    return text;
}

}  // namespace

std::string Path() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty variable counts as unset. With neither variable set, the path is
    // ./.config/zorvex/settings.json.
    if (config && *config) {
        return std::string(config) + "/zorvex/settings.json";
    }
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/zorvex/settings.json";
}

namespace {

std::optional<nlohmann::json>& Overridden() {
    static std::optional<nlohmann::json> settings;
    return settings;
}

}  // namespace

void Override(std::optional<nlohmann::json> settings) {
    Overridden() = std::move(settings);
}

nlohmann::json Load() {
    // An override leaves the cached reading alone, so ending it brings back the same settings
    // without another read.
    if (Overridden()) {
        return *Overridden();
    }
    // Read once a launch: every service takes its section from the same reading, and a fault is said once.
    static std::string loadedPath;
    static std::optional<nlohmann::json> loaded;
    std::string path = Path();
    // The empty object from a failed load is kept as well, so a file created or mended later in
    // the launch is not noticed while the path stays the same.
    if (!loaded || loadedPath != path) {
        loaded = Load(path);
        loadedPath = path;
    }
    return *loaded;
}

nlohmann::json Load(const std::string& path) {
    std::optional<std::string> text = ReadSmallFile(path);
    if (!text) {
        return nlohmann::json::object();
    }
    json::ParseResult parsed = json::Parse(*text, kMaxDepth);
    if (!parsed.Ok()) {
        Log::Info("settings: " + path + " is " + parsed.error + "; defaults used");
        return nlohmann::json::object();
    }
    if (!parsed.value.is_object()) {
        Log::Info("settings: " + path + " is not a JSON object; defaults used");
        return nlohmann::json::object();
    }
    // A member of a local is not moved by a plain return, so without the move the whole tree would
    // be copied.
    return std::move(parsed.value);
}

const nlohmann::json& Section(const nlohmann::json& settings, const std::string& name) {
    // Static, so the returned reference outlives the call.
    static const nlohmann::json empty = nlohmann::json::object();
    json::JsonReader reader(settings);
    std::optional<json::JsonReader> section = reader.Has(name) ? reader.Field(name) : std::nullopt;
    if (!section || !section->Object()) {
        DefaultKept(reader);
        return empty;
    }
    // This refers into the caller's settings: keep the result of Load() in a variable first, as a
    // section taken from the temporary would dangle after that statement.
    return section->Value();
}

bool GetBool(const nlohmann::json& section, const std::string& name, bool fallback) {
    json::JsonReader reader(section);
    bool value = reader.BoolOr(name, fallback);
    DefaultKept(reader);
    return value;
}

double GetNumber(const nlohmann::json& section, const std::string& name, double fallback, double low,
                 double high) {
    json::JsonReader reader(section);
    double value = reader.NumberOr(name, fallback, low, high);
    DefaultKept(reader);
    return value;
}

std::string GetText(const nlohmann::json& section, const std::string& name, const std::string& fallback) {
    json::JsonReader reader(section);
    std::string value = reader.StringOr(name, fallback);
    DefaultKept(reader);
    return value;
}

}  // namespace zx::DeviceSettings
