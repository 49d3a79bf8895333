#include "app/HeadlessMain.h"

#include <cstdint>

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
    std::pair<int, int> screen{1080, 1920};
    if (options.windowGiven) {
        // What a window of that size gives the game: all of it when it is at least as wide as 9:16, else
        // the widest 9:16 frame in it.
        bool wide = int64_t{options.windowWidth} * 16 >= int64_t{options.windowHeight} * 9;
        screen = {options.windowWidth,
                  wide ? options.windowHeight : int(int64_t{options.windowWidth} * 16 / 9)};
    }
    // A replay measures the screen as the recorded window did, so its pointer lands where the player's did.
    auto [width, height] = options.recordedScreen.value_or(screen);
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
