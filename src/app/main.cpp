// Zorvex: the desktop game, with --headless the same game without a window, with --remind one reminder.
#include "app/HeadlessMain.h"
#include "app/OutputCheck.h"
#include "app/RemindMain.h"
#include "app/ReportMain.h"
#include "app/RunOptions.h"
#include "app/WindowMain.h"

int main(int argc, char** argv) {
    zx::RunOptions options;
    if (auto exitCode = zx::ParseCommandLine(argc, argv, options)) {
        return zx::WithOutputWritten(*exitCode);
    }
    if (options.removeReminders) {
        return zx::WithOutputWritten(zx::RunRemoveReminders());
    }
    if (options.report) {
        return zx::RunReport(options);
    }
    if (options.remind) {
        return zx::WithOutputWritten(zx::RunRemind(options));
    }
    return zx::WithOutputWritten(options.headless ? zx::RunHeadless(options) : zx::RunWindowed(options));
}
