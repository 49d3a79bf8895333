/*
 * Turns script text into checked lines in a single pass: ParseScript cuts off one line at a time,
 * splits it into words, finds the verb in the command table and has CheckArgs test the arguments
 * by kind. The first problem ends the parse with its line number, so a caller gets either the
 * whole script or one error. The accessors of ScriptLine convert the text again on demand and rely
 * on those checks having passed.
 */
#include "app/automation/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "core/NumberText.h"

namespace zx {
namespace {

bool IsNumber(const std::string& text) {
    std::optional<double> value = ParseDecimal(text);
    return value && std::isfinite(*value);
}

// Called on a text IsNumber accepted.
bool IsSeconds(const std::string& text) {
    double value = ParseDecimal(text).value_or(-1);
    return value >= 0 && value <= kMaxScriptSeconds;
}

bool IsInteger(const std::string& text) {
    int value = 0;
    // from_chars stops at the first character that does not fit, so the end test turns away `12x`;
    // a value beyond int sets the error instead.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

// Returns the problem, or nullopt for a good line. It may also rewrite line.args: for a spec
// ending in Rest, the words after the fixed ones become a single argument.
std::optional<std::string> CheckArgs(const CommandSpec& spec, ScriptLine& line, std::string_view rawRest) {
    // Capped at the argument count, as the unsigned subtraction would otherwise wrap. Three
    // arguments with one optional require two.
    size_t required = spec.args.size() - std::min<size_t>(spec.optional, spec.args.size());
    bool hasRest = !spec.args.empty() && spec.args.back() == ArgKind::Rest;
    if (hasRest) {
        size_t fixed = spec.args.size() - 1;
        if (line.args.size() < fixed + (spec.optional > 0 ? 0 : 1)) {
            return "'" + line.verb + "' needs more arguments";
        }
        // The rest keeps its spaces, for paths and names.
        std::string_view rest = rawRest;
        // Each pass skips the blanks and then one fixed word. The min turns npos, when nothing
        // more is found, into the whole remaining length. With one fixed argument, ` 5 my shot.png
        // ` ends up as `my shot.png`.
        for (size_t i = 0; i < fixed; ++i) {
            rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
            rest.remove_prefix(std::min(rest.find_first_of(" \t"), rest.size()));
        }
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) {
            rest.remove_suffix(1);
        }
        line.args.resize(fixed);
        if (!rest.empty()) {
            line.args.emplace_back(rest);
        }
    } else if (line.args.size() < required || line.args.size() > spec.args.size()) {
        return "'" + line.verb + "' takes " + std::to_string(required) +
               (required == spec.args.size() ? "" : " to " + std::to_string(spec.args.size())) +
               " argument(s)";
    }
    for (size_t i = 0; i < line.args.size() && i < spec.args.size(); ++i) {
        const std::string& arg = line.args[i];
        switch (spec.args[i]) {
            case ArgKind::Number:
                if (!IsNumber(arg)) {
                    return "'" + arg + "' is not a number";
                }
                break;
            case ArgKind::Seconds:
                if (!IsNumber(arg) || !IsSeconds(arg)) {
                    return "'" + arg + "' is not a number of seconds from 0 to " +
                           std::to_string(static_cast<int>(kMaxScriptSeconds));
                }
                break;
            case ArgKind::Integer:
                if (!IsInteger(arg)) {
                    return "'" + arg + "' is not a whole number";
                }
                break;
            case ArgKind::Word:
                if (!spec.words.empty() &&
                    std::find(spec.words.begin(), spec.words.end(), arg) == spec.words.end()) {
                    return "'" + arg + "' is not one of the words '" + line.verb + "' takes";
                }
                break;
            case ArgKind::Rest:
                break;
        }
    }
    // Runs last, so the command's own check can count on arguments of the right kinds.
    return spec.check ? spec.check(line) : std::nullopt;
}

}  // namespace

// `at` throws for an argument the line does not have, so a handler must test args.size() before
// reading an optional one.
double ScriptLine::Number(size_t i) const {
    return ParseDecimal(args.at(i)).value_or(0);
}

int ScriptLine::Integer(size_t i) const {
    int value = 0;
    std::from_chars(args.at(i).data(), args.at(i).data() + args.at(i).size(), value);
    return value;
}

const CommandSpec* CommandTable::Find(const std::string& verb) const {
    auto it = specs_.find(verb);
    return it == specs_.end() ? nullptr : &it->second;
}

std::variant<std::vector<ScriptLine>, ScriptError> ParseScript(std::string_view text,
                                                               const CommandTable& table) {
    std::vector<ScriptLine> lines;
    int number = 0;
    while (!text.empty() || number == 0) {
        ++number;
        size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (raw.find('\0') != std::string_view::npos) {
            return ScriptError{number, "line holds a NUL byte"};
        }
        // The comment goes first and takes a carriage return after it along; a '#' inside a path
        // starts a comment too.
        if (size_t hash = raw.find('#'); hash != std::string_view::npos) {
            raw = raw.substr(0, hash);
        }
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        std::vector<std::string> words = Words(raw);
        // Blank and comment lines yield no entry but are counted, so the numbers match the file.
        if (words.empty()) {
            if (text.empty()) {
                break;
            }
            continue;
        }
        ScriptLine line{number, words.front(), {words.begin() + 1, words.end()}};
        const CommandSpec* spec = table.Find(line.verb);
        if (!spec) {
            return ScriptError{number, "unknown command '" + line.verb + "'"};
        }
        // The verb is the first word, so its first occurrence in raw is the word itself and what
        // follows is the untouched argument text.
        std::string_view rest = raw.substr(raw.find(line.verb) + line.verb.size());
        if (auto problem = CheckArgs(*spec, line, rest)) {
            return ScriptError{number, *problem};
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace zx
