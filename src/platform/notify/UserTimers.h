// Reminders that fire while the game is closed: one user systemd timer per notification, whose service runs
// the game's own `--remind` entry point with the title and message. The unit files live in one folder.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notify/LocalNotifications.h"

namespace zx {

class UserTimers {
  public:
    // Runs a program with these arguments (argv[0] looked up on PATH) and gives its exit code.
    using CommandRunner = std::function<int(const std::vector<std::string>& argv)>;

    // systemctl empty: the files are written but no manager is told (a test folder, or no manager).
    UserTimers(std::string folder, std::string program, std::string systemctl, CommandRunner run);

    // ZORVEX_TIMER_DIR when set, else $XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user.
    static std::string DefaultFolder();
    // Whether a user systemd instance listens for this session.
    static bool ManagerReachable();
    // Waits for the program; -1 when it cannot be started.
    static int RunCommand(const std::vector<std::string>& argv);

    // "zorvex-reminder-<id>"; the files are that name with ".timer" and ".service".
    static std::string UnitName(int id);
    static std::string TimerText(const LocalNotification& notification);
    std::string ServiceText(const LocalNotification& notification) const;
    // One argument of a unit's command line: quoted, with the characters systemd expands escaped.
    static std::string QuotedWord(std::string_view word);
    // The program of a unit's command line, quoted. systemd expands only specifiers there (no variables)
    // and refuses a path with a quote, an apostrophe, a backslash or a control character: nothing then.
    static std::optional<std::string> QuotedProgram(std::string_view path);

    // Writes (or rewrites) the two files; the timer starts at the next Apply. False when they cannot be
    // written, or when systemd could not run the program from where it is (logged once).
    bool Write(const LocalNotification& notification);
    // Deletes the files now; the manager lets go of the timer at the next Apply.
    void Remove(int id);
    // Every reminder unit in the folder, also those an earlier run left.
    void RemoveAll();
    // Tells the manager what changed: removed timers stopped, units reloaded, new timers enabled and started.
    void Apply();

    // Ids of the reminder timers now in the folder, ascending.
    std::vector<int> Installed() const;
    const std::string& Folder() const { return folder_; }

  private:
    void Systemctl(std::vector<std::string> args);

    std::string folder_;
    std::string program_;
    std::string systemctl_;
    CommandRunner run_;
    std::vector<std::string> toStart_;
    std::vector<std::string> toStop_;
    bool programRefusalSaid_ = false;
};

}  // namespace zx
