// Zorvex: the desktop game, with --headless the same game without a window, with --remind one reminder.
#include "app/HeadlessMain.h"
#include "app/RemindMain.h"
#include "app/ReportMain.h"
#include "app/RunOptions.h"
#include "app/WindowMain.h"

int main(int argc, char** argv) {
    zx::RunOptions options;
    if (auto exitCode = zx::ParseCommandLine(argc, argv, options)) {
        return *exitCode;
    }
    if (options.report) {
        return zx::RunReport(options);
    }
    if (options.remind) {
        return zx::RunRemind(options);
    }
    return options.headless ? zx::RunHeadless(options) : zx::RunWindowed(options);
}
