#include "app/HeadlessMain.h"

#include "app/CommandSet.h"
#include "app/GameSession.h"
#include "app/ScriptRunner.h"
#include "platform/Application.h"
#include "platform/Screen.h"

namespace zx {

int RunHeadless(const RunOptions& options) {
    Screen::width = 1080;
    Screen::height = 1920;
    GameSession session(options);
    if (!session.Start()) {
        return 1;
    }
    int code = 0;
    if (!options.script.empty()) {
        code = RunScriptFile(session, options.script, BuildCommandSet());
    } else {
        ScriptContext context(session);
        context.RunFor(options.seconds);
    }
    session.Finish();
    return code;
}

}  // namespace zx
