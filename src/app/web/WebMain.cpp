// Zorvex in a browser: the desktop session on the page's canvas, one frame per browser animation frame.
// The user data folder lives in the browser's persistent storage; it is loaded before the game starts and
// written back after every frame whose preferences were committed, so a closed tab keeps its progress. The
// settings file comes from the page's own server when the page's address names one.
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/RunOptions.h"
#include "app/automation/ScreenTargets.h"
#include "app/automation/StateDump.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "engine/audio/Audio.h"
#include "platform/device/DeviceDesktop.h"
#include "platform/device/DeviceSettings.h"
#include "platform/sdl/audio/MixerAudio.h"
#include "platform/sdl/window/DesktopView.h"
#include "platform/sdl/window/FramePacer.h"

namespace zx {
namespace {

constexpr const char* kPersistentRoot = "/persist";
constexpr double kClipMillisecondsPerFrame = 50;
constexpr int kSettingsTimeoutMilliseconds = 10000;

struct WebGame {
    RunOptions options;
    sdl::DesktopView view;
    sdl::FramePacer clock;
    sdl::MixerAudio* mixer = nullptr;
    std::unique_ptr<GameSession> session;
    uint64_t savedCommits = 0;
};

EM_JS(void, MountPersistentStorage, (const char* root), {
    const path = UTF8ToString(root);
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
    Module.zorvexStorage = {loaded : false, busy : false, again : false};
    FS.syncfs(
        true, function(error) {
            if (error) {
                console.error('persistent storage could not be read: ' + error);
            }
            Module.zorvexStorage.loaded = true;
        });
});

EM_JS(int, PersistentStorageLoaded, (), { return Module.zorvexStorage.loaded ? 1 : 0; });

// The settings file a desktop player keeps in his config folder comes, for the page, from the address in
// its "settings" query parameter, and is written where the game reads its settings before the game starts.
// Only the page's own server is asked, so a link to the page cannot point the game at another server's
// settings; without the parameter, or when the file cannot be had, the game runs on its defaults.
EM_JS(void, FetchPageSettings, (const char* path, int timeoutMilliseconds), {
    Module.zorvexSettings = {done : false};
    const finish = function() {
        Module.zorvexSettings.done = true;
    };
    const wanted = new URLSearchParams(location.search).get('settings');
    if (!wanted) {
        finish();
        return;
    }
    let address = null;
    try {
        address = new URL(wanted, location.href);
    } catch (error) {
    }
    if (!address || address.origin != location.origin) {
        console.error('settings: ' + wanted + ' is not on the page server; defaults used');
        finish();
        return;
    }
    const abort = new AbortController();
    const timer = setTimeout(
        function() { abort.abort(); }, timeoutMilliseconds);
    fetch(address, {redirect : 'error', cache : 'no-store', signal : abort.signal})
        .then(function(response) {
            if (!response.ok) {
                throw new Error('HTTP status ' + response.status);
            }
            return response.text();
        })
        .then(function(text) {
            const file = UTF8ToString(path);
            FS.mkdirTree(file.substring(0, file.lastIndexOf('/')));
            FS.writeFile(file, text);
        })
        .catch(function(error) { console.error('settings: ' + address + ': ' + error); })
        .finally(function() {
            clearTimeout(timer);
            finish();
        });
});

EM_JS(int, PageSettingsFetched, (), { return Module.zorvexSettings.done ? 1 : 0; });

// One write-back at a time; a request while one runs is folded into one more after it.
EM_JS(void, SavePersistentStorage, (), {
    const storage = Module.zorvexStorage;
    if (storage.busy) {
        storage.again = true;
        return;
    }
    storage.busy = true;
    const write = function() {
        FS.syncfs(
            false, function(error) {
                if (error) {
                    console.error('persistent storage could not be written: ' + error);
                }
                if (storage.again) {
                    storage.again = false;
                    write();
                } else {
                    storage.busy = false;
                }
            });
    };
    write();
});

// Puts a text on the browser's clipboard; false where the page may not write it (an insecure page, an old
// browser). The write finishes after the call, and a refusal then is only logged.
EM_JS(int, WriteClipboard, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
        return 0;
    }
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(error) {
        console.error('clipboard: ' + error);
    });
    return 1;
});

// When the first frame was handed to the page, in the page's own clock (milliseconds since it opened).
EM_JS(void, MarkFirstFrame, (), {
    if (!Module.zorvexFirstFrameAt) {
        Module.zorvexFirstFrameAt = performance.now();
    }
});

bool StartGame(WebGame& game) {
    std::string why;
    if (!game.view.Open(game.options.windowWidth, game.options.windowHeight, "Zorvex", why)) {
        Log::Error("no canvas: " + why);
        return false;
    }
    game.mixer = sdl::MixerAudio::InstallAsBackend();
    game.session = std::make_unique<GameSession>(game.options);
    if (!game.session->Start()) {
        return false;
    }
    game.view.Install(game.session->GetEngine());
    // A shared link goes to the browser's clipboard, as the desktop's goes to the window's.
    if (auto* device = dynamic_cast<DeviceDesktop*>(&Device::Get())) {
        device->clipboard = [](const std::string& text) { return WriteClipboard(text.c_str()) != 0; };
    }
    game.view.afterPresent = [&game] {
        MarkFirstFrame();
        if (game.mixer) {
            game.mixer->Pump();
        }
    };

    game.savedCommits = Prefs::CommitCount();
    return true;
}

void Frame(void* argument) {
    auto& game = *static_cast<WebGame*>(argument);
    if (!game.session) {
        if (!PersistentStorageLoaded() || !PageSettingsFetched()) {
            return;
        }
        if (!StartGame(game)) {
            emscripten_cancel_main_loop();
            return;
        }
    } else if (game.mixer) {
        // The sounds are made between frames, a share of a frame at a time (at least one clip), and never
        // before the first frame has reached the page.
        double start = emscripten_get_now();
        while (game.mixer->MakeNextClip() && emscripten_get_now() - start < kClipMillisecondsPerFrame) {
        }
    }
    game.session->Frame(game.clock.Tick());
    if (Prefs::CommitCount() != game.savedCommits) {
        game.savedCommits = Prefs::CommitCount();
        SavePersistentStorage();
    }
}

WebGame& Game() {
    static WebGame game;
    return game;
}

// A screen point as page pixels of the canvas, for a page script that clicks it.
std::string CanvasPoint(std::optional<Vector2> screen) {
    if (!screen || !Game().session) {
        return "";
    }
    SDL_Rect viewport = Game().view.GetWindow().Viewport();
    return std::to_string(screen->x + float(viewport.x)) + " " +
           std::to_string(screen->y + float(viewport.y));
}

}  // namespace
}  // namespace zx

// Hooks for the page's own scripts and the browser test: what the state dump of a headless run would say,
// and where on the canvas a player would click a button, a route point or a board button.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* zorvex_state() {
    static std::string text;
    text = zx::Game().session
               ? zx::StateDump::Collect().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
               : "";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* zorvex_button_point(const char* name) {
    static std::string text;
    text = zx::CanvasPoint(zx::ButtonScreenPoint(name));
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* zorvex_route_point(int index) {
    static std::string text;
    text = zx::CanvasPoint(zx::RoutePointScreenPoint(index));
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* zorvex_board_button_point(int index) {
    static std::string text;
    text = zx::CanvasPoint(zx::BoardButtonScreenPoint(index));
    return text.c_str();
}
}

int main() {
    zx::WebGame& game = zx::Game();
    game.options.dataDir = std::string(zx::kPersistentRoot) + "/zorvex";
    zx::MountPersistentStorage(zx::kPersistentRoot);
    zx::FetchPageSettings(zx::DeviceSettings::Path().c_str(), zx::kSettingsTimeoutMilliseconds);
    emscripten_set_main_loop_arg(zx::Frame, &game, 0, false);
    return 0;
}
