#include "app/HeadlessMain.h"

#include "app/GameSession.h"
#include "app/PrototypeScene.h"
#include "app/automation/CommandSet.h"
#include "app/automation/ScriptRunner.h"
#include "app/automation/WindowCommands.h"
#include "app/autoplay/Autoplay.h"
#include "app/autoplay/PrototypeAutoplay.h"
#include "app/recording/RecordingHeader.h"
#include "engine/canvas/Screen.h"

namespace zx {

// A malformed script or bad arguments stop the run before the game starts.
constexpr int kBadInputExitCode = 2;
// The run went through but its state, events or log did not reach their files.
constexpr int kWriteFailedExitCode = 1;

int RunHeadless(const RunOptions& given) {
    RunOptions options = given;
    CommandSet commands = BuildCommandSet();
    std::optional<std::vector<ScriptLine>> script;
    if (!options.script.empty()) {
        script = LoadScript(options.script, commands);
        if (!script) {
            return kBadInputExitCode;
        }
        ApplyRecordingHeader(*script, options);
    }
    // A replay measures the screen as the recorded window did, so its pointer lands where the player's did.
    auto [width, height] = options.recordedScreen.value_or(std::pair{1080, 1920});
    Screen::width = width;
    Screen::height = height;
    GameSession session(options);
    if (!session.Start()) {
        return kBadInputExitCode;
    }
    if (!options.screenshot.empty()) {
        session.Frame(options.fixedDt);
        WriteScreenshot(options.screenshot);
    }
    if (options.autoplay) {
        int code = options.scene == kPrototypeScene ? RunPrototypeAutoplay(session, *options.autoplay)
                                                    : RunAutoplay(session, *options.autoplay);
        bool written = session.Finish();
        return code != 0 || written ? code : kWriteFailedExitCode;
    }
    if (script) {
        RunScript(session, *script, commands);
    } else {
        ScriptContext context(session);
        context.RunFor(options.seconds);
    }
    return session.Finish() ? 0 : kWriteFailedExitCode;
}

}  // namespace zx
