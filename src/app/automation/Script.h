// The automation script: one command a line, '#' comments; checked whole against a command table before it
// runs.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zx {

struct ScriptLine {
    int number = 0;
    std::string verb;
    std::vector<std::string> args;

    double Number(size_t i) const;
    int Integer(size_t i) const;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Seconds: a length of game time from 0 to kMaxScriptSeconds, so that a run always ends.
enum class ArgKind { Number, Integer, Seconds, Word, Rest };

inline constexpr double kMaxScriptSeconds = 86400;

struct CommandSpec {
    CommandSpec(std::vector<ArgKind> argKinds = {}, std::vector<std::string> allowedWords = {},
                int optionalCount = 0)
        : args(std::move(argKinds)), words(std::move(allowedWords)), optional(optionalCount) {}

    std::vector<ArgKind> args;       // arguments in order; Rest takes the rest of the line
    std::vector<std::string> words;  // allowed values of a Word argument, empty for any
    int optional = 0;                // how many trailing arguments may be left out
    // What is wrong with a line whose arguments have the right shape, for commands whose arguments depend
    // on each other; empty to accept every such line.
    std::function<std::optional<std::string>(const ScriptLine&)> check;
};

class CommandTable {
  public:
    void Add(const std::string& verb, CommandSpec spec) { specs_[verb] = std::move(spec); }
    const CommandSpec* Find(const std::string& verb) const;

  private:
    std::map<std::string, CommandSpec> specs_;
};

std::variant<std::vector<ScriptLine>, ScriptError> ParseScript(std::string_view text,
                                                               const CommandTable& table);

}  // namespace zx
