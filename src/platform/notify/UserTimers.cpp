/*
 * Keeps reminders as pairs of systemd user unit files and tells the manager about them in batches.
 * Write and Remove change the files at once but only queue the timer's name, in toStart_ or
 * toStop_; Apply then turns both queues into systemctl calls. Write and Remove each take the name
 * out of the other queue, so one Apply never both stops and starts a timer. The folder is the
 * lasting record: ids are read back from file names, which is how units of an earlier run are
 * found.
 */
#include "platform/notify/UserTimers.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/DateText.h"
#include "core/Log.h"
#include "core/RegularFile.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUnitPrefix = "zorvex-reminder-";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Replaced whole, never written through a link planted in its place.
bool WriteText(const fs::path& path, const std::string& text) {
    std::string problem;
    return ReplaceRegularFile(path.string(), text, false, problem);
}

// The folder systemctl links enabled timers into, unless a link stands in its place: removing through it
// would delete files elsewhere.
std::vector<fs::path> UnitFolders(const std::string& folder) {
    // The unit folder always comes first: RemoveAll starts at index 1 to reach only the folder of
    // links.
    std::vector<fs::path> folders = {fs::path(folder)};
    fs::path wants = fs::path(folder) / "timers.target.wants";
    std::error_code error;
    // symlink_status looks at the entry itself, not at its target. A folder that does not exist is
    // no link, so it is listed too.
    if (!fs::is_symlink(fs::symlink_status(wants, error))) {
        folders.push_back(wants);
    }
    return folders;
}

// The id of a reminder unit file name, or -1 for any other file.
int IdOfFile(const std::string& name) {
    if (!name.starts_with(kUnitPrefix)) {
        return -1;
    }
    std::string_view rest = std::string_view(name).substr(kUnitPrefix.size());
    int id = -1;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
    std::string_view suffix(end, static_cast<size_t>(rest.data() + rest.size() - end));
    // "zorvex-reminder-12.timer" gives 12. A number too big for int, no digits, a minus sign or a
    // longer ending such as "12.timer.bak" gives -1, so RemoveAll leaves such files alone.
    if (error != std::errc() || id < 0 || (suffix != ".timer" && suffix != ".service")) {
        return -1;
    }
    return id;
}

// A path as a unit setting's value, which systemd reads unquoted but with its %-specifiers expanded.
std::string EscapeSpecifiers(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        escaped += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return escaped;
}

}  // namespace

UserTimers::UserTimers(std::string folder, std::string program, std::string systemctl, CommandRunner run)
    : folder_(std::move(folder)),
      program_(std::move(program)),
      systemctl_(std::move(systemctl)),
      run_(run ? std::move(run) : CommandRunner(RunCommand)) {}

std::string UserTimers::DefaultFolder() {
    if (std::string chosen = Env("ZORVEX_TIMER_DIR"); !chosen.empty()) {
        return chosen;
    }
    if (std::string config = Env("XDG_CONFIG_HOME"); !config.empty()) {
        return config + "/systemd/user";
    }
    return Env("HOME") + "/.config/systemd/user";
}

bool UserTimers::ManagerReachable() {
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    std::error_code error;
    return !runtime.empty() && fs::exists(runtime + "/systemd/private", error);
}

std::string UserTimers::UnitName(int id) {
    return std::string(kUnitPrefix) + std::to_string(id);
}

// Works byte by byte, which keeps UTF-8 intact because the bytes of a multi-byte character never
// equal the ASCII ones tested here. For example, 5% "off" becomes "5%% \"off\"".
std::string UserTimers::QuotedWord(std::string_view word) {
    std::string quoted = "\"";
    for (char c : word) {
        switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '%':
                quoted += "%%";
                break;
            case '$':
                quoted += "$$";
                break;
            // A unit file is read line by line, so a raw line break in a message would end the
            // ExecStart setting early.
            case '\n':
            case '\r':
                quoted += ' ';
                break;
            default:
                quoted += c;
        }
    }
    return quoted + "\"";
}

std::optional<std::string> UserTimers::QuotedProgram(std::string_view path) {
    std::string quoted = "\"";
    for (char c : path) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // pass for control characters.
        if (c == '"' || c == '\'' || c == '\\' || static_cast<unsigned char>(c) < ' ' || c == 0x7f) {
            return std::nullopt;
        }
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return quoted + "\"";
}

std::string UserTimers::TimerText(const LocalNotification& notification) {
    // Date and time are cut from two formats of the same UTC value. The UTC suffix is needed
    // because systemd otherwise reads OnCalendar in the local zone.
    const DateTime utc = notification.at.ToUniversalTime();
    const std::string name = UnitName(notification.id);
    return "# A Zorvex reminder; the game rewrites these units at each launch.\n"
           "[Unit]\n"
           "Description=Zorvex reminder " +
           std::to_string(notification.id) +
           "\n\n"
           "[Timer]\n"
           "OnCalendar=" +
           DateText::FormatRoundTrip(utc).substr(0, 10) + " " + DateText::FormatInvariant(utc).substr(11) +
           " UTC\n"
           "AccuracySec=1s\n"
           "Unit=" +
           name +
           ".service\n\n"
           "[Install]\n"
           "WantedBy=timers.target\n";
}

std::string UserTimers::ServiceText(const LocalNotification& notification) const {
    // A game uninstalled since leaves its player's timers behind: they then skip the program, unheard,
    // instead of failing to start it every evening.
    std::string condition;
    // systemd wants an absolute path in this condition, so a bare program name gets none.
    if (fs::path(program_).is_absolute()) {
        condition = "ConditionFileIsExecutable=" + EscapeSpecifiers(program_) + "\n";
    }
    return "# Shows a Zorvex reminder and exits.\n"
           "[Unit]\n"
           "Description=Zorvex reminder " +
           std::to_string(notification.id) + "\n" + condition +
           "\n"
           "[Service]\n"
           "Type=oneshot\n"
           "ExecStart=" +
           QuotedProgram(program_).value_or("") + " --remind --title " + QuotedWord(notification.title) +
           " --message " + QuotedWord(notification.message) + "\n";
}

bool UserTimers::Write(const LocalNotification& notification) {
    if (!QuotedProgram(program_)) {
        if (!programRefusalSaid_) {
            Log::Info("reminders: the game's path " + program_ +
                      " holds a quote, an apostrophe, a backslash or a control character, which systemd "
                      "does not run; no reminder timers are written");
            programRefusalSaid_ = true;
        }
        return false;
    }
    std::error_code error;
    fs::create_directories(folder_, error);
    const fs::path base = fs::path(folder_) / UnitName(notification.id);
    // The service goes first and && stops at a failure, so a new timer file is not written without
    // the service it names.
    const bool written = WriteText(base.string() + ".service", ServiceText(notification)) &&
                         WriteText(base.string() + ".timer", TimerText(notification));
    if (!written) {
        Log::Info("reminders: cannot write the timer " + base.string() + ".timer");
        return false;
    }
    const std::string timer = UnitName(notification.id) + ".timer";
    std::erase(toStop_, timer);
    toStart_.push_back(timer);
    return true;
}

void UserTimers::Remove(int id) {
    const std::string name = UnitName(id);
    std::error_code error;
    // In the links folder this deletes the link that enabling made, so no "systemctl disable" is
    // needed. A file that is not there is no error.
    for (const fs::path& folder : UnitFolders(folder_)) {
        fs::remove(folder / (name + ".timer"), error);
        fs::remove(folder / (name + ".service"), error);
    }
    std::erase(toStart_, name + ".timer");
    toStop_.push_back(name + ".timer");
}

void UserTimers::RemoveAll() {
    std::vector<int> ids = Installed();
    std::error_code error;
    std::vector<fs::path> folders = UnitFolders(folder_);
    for (size_t i = 1; i < folders.size(); ++i) {
        // Finds links whose timer file is already gone from the main folder. Ids are gathered
        // before anything is deleted, so no folder changes while it is walked.
        for (const auto& entry : fs::directory_iterator(folders[i], error)) {
            if (IdOfFile(entry.path().filename().string()) >= 0) {
                ids.push_back(IdOfFile(entry.path().filename().string()));
            }
        }
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (int id : ids) {
        Remove(id);
    }
}

void UserTimers::Apply() {
    // Stopping comes before the reload, while the manager still has the units loaded whose files
    // Remove deleted.
    if (!toStop_.empty()) {
        std::vector<std::string> args = {"stop"};
        args.insert(args.end(), toStop_.begin(), toStop_.end());
        Systemctl(std::move(args));
    }
    if (!toStop_.empty() || !toStart_.empty()) {
        // Without the reload the manager would go on using the unit text it read earlier.
        Systemctl({"daemon-reload"});
    }
    if (!toStart_.empty()) {
        std::vector<std::string> args = {"enable", "--now"};
        args.insert(args.end(), toStart_.begin(), toStart_.end());
        Systemctl(std::move(args));
    }
    // Cleared whatever systemctl answered: a failed call is logged but not repeated by the next
    // Apply.
    toStop_.clear();
    toStart_.clear();
}

void UserTimers::Systemctl(std::vector<std::string> args) {
    if (systemctl_.empty()) {
        return;
    }
    // The list is now systemctl, --user, verb, units, which is why the log line takes the verb
    // from args[2].
    args.insert(args.begin(), {systemctl_, "--user"});
    if (const int code = run_(args); code != 0) {
        Log::Info("reminders: systemctl --user " + args[2] + " failed (" + std::to_string(code) + ")");
    }
}

std::vector<int> UserTimers::Installed() const {
    std::vector<int> ids;
    std::error_code error;
    // A missing folder gives an empty list instead of throwing. Counting only ".timer" files keeps
    // a pair from giving its id twice.
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".timer") && IdOfFile(name) >= 0) {
            ids.push_back(IdOfFile(name));
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace zx
