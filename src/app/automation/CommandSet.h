// The script commands a run understands: each with its argument shape and what it does.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "app/automation/Script.h"
#include "engine/canvas/Input.h"

namespace zx {

class GameSession;

// What a command can do to the run it belongs to.
class ScriptContext {
  public:
    explicit ScriptContext(GameSession& session) : session_(session) {}

    GameSession& Session() { return session_; }
    // Runs frames of the fixed frame time for this many game seconds (at least one frame).
    void RunFor(double seconds);
    void RunFrames(int64_t frames);
    // A press and release at a screen point through the real input path, one frame each.
    void ClickScreen(Vector2 screen);
    void Pointer(PointerAction::Kind kind, Vector2 screen);

    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

  private:
    GameSession& session_;
    bool quit_ = false;
};

using CommandHandler = std::function<void(ScriptContext&, const ScriptLine&)>;

class CommandSet {
  public:
    void Add(const std::string& verb, CommandSpec spec, CommandHandler handler);
    const CommandTable& Table() const { return table_; }
    const CommandHandler* Find(const std::string& verb) const;

  private:
    CommandTable table_;
    std::map<std::string, CommandHandler> handlers_;
};

// Every command of the game; each part of the game adds its own.
CommandSet BuildCommandSet();
void AddCoreCommands(CommandSet& commands);

}  // namespace zx
