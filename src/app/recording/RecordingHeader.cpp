/*
 * Turns the starting state of a session into the first lines of a script, and reads those lines
 * back into the options of a replay. RecordingHeaderText writes one verb per line, and
 * ApplyRecordingHeader takes them in before the script runs, so the verbs registered at the end do
 * nothing. The three share the verb names: a change in one has to be made in the others.
 */
#include "app/recording/RecordingHeader.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "app/automation/CommandSet.h"

namespace zx {
namespace {

constexpr int kFormatVersion = 1;

// A key the script can carry as one word.
bool PlainWord(const std::string& text) {
    // Blanks would split the key into several words and '#' would start a comment. The zero byte
    // needs its own search, because the character list is a C string and ends at its first zero.
    return !text.empty() && text.find_first_of(" \t\r\n#") == std::string::npos &&
           text.find('\0') == std::string::npos;
}

std::string FloatText(float value) {
    char text[32];
    // Nine significant digits bring any float back exactly: 0.1f is written as 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

void Ignore(ScriptContext&, const ScriptLine&) {}

}  // namespace

std::string OneLineJson(const nlohmann::json& value) {
    // The -1 keeps the JSON on one line, true escapes non-ASCII characters, and replace puts a
    // substitute for invalid UTF-8 where dump would otherwise throw.
    std::string text = value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '#') {
            out += "\\u0023";
        } else {
            out += c;
        }
    }
    return out;
}

std::string RecordingHeaderText(const RecordingStart& start) {
    std::ostringstream out;
    out << "# Zorvex session recording. Replay: zorvex --headless --script THIS-FILE\n";
    // This has to be the first command, since ApplyRecordingHeader gives up on any other verb
    // before it.
    out << "recording " << kFormatVersion << '\n';
    out << "version " << start.version << '\n';
    out << "seed " << start.seed << '\n';
    out << "clock " << start.clock << '\n';
    out << "screen " << start.screenWidth << ' ' << start.screenHeight << '\n';
    if (!start.scene.empty()) {
        out << "scene " << start.scene << '\n';
    }
    out << "settings " << OneLineJson(start.settings) << '\n';
    out << "loading " << (start.loadingReadAhead ? "read-ahead" : "first-frame") << '\n';
    for (const auto& [key, value] : start.prefs) {
        if (!PlainWord(key)) {
            out << "# a preference whose key is not one word is left out\n";
            continue;
        }
        if (const int* number = std::get_if<int>(&value)) {
            out << "pref-int " << key << ' ' << *number << '\n';
        } else if (const float* real = std::get_if<float>(&value)) {
            out << "pref-float " << key << ' ' << FloatText(*real) << '\n';
        } else {
            out << "pref-text " << key << ' ' << OneLineJson(std::get<std::string>(value)) << '\n';
        }
    }
    return out.str();
}

bool ApplyRecordingHeader(const std::vector<ScriptLine>& lines, RunOptions& options) {
    bool recording = false;
    for (const ScriptLine& line : lines) {
        const std::string& verb = line.verb;
        if (verb == "recording") {
            recording = true;
            // Preferences already in the options are dropped, so the replay has just those of the
            // recording.
            options.replay = true;
            options.prefs.clear();
            options.prefTexts.clear();
            options.prefFloats.clear();
        } else if (!recording) {
            return false;
        } else if (verb == "seed") {
            const std::string& text = line.args[0];
            // The seed counts as given only when the whole word is a number in range: 42 does, 42x
            // does not.
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.seed);
            options.seedGiven = error == std::errc() && end == text.data() + text.size();
        } else if (verb == "clock") {
            options.clock = line.args[0];
        } else if (verb == "screen") {
            options.recordedScreen = {line.Integer(0), line.Integer(1)};
        } else if (verb == "scene") {
            options.scene = line.args[0];
        } else if (verb == "loading") {
            options.recordedReadAhead = line.args[0] == "read-ahead";
        } else if (verb == "settings") {
            options.recordedSettings = line.args[0];
        } else if (verb == "pref-int") {
            options.prefs.emplace_back(line.args[0], std::to_string(line.Integer(1)));
        } else if (verb == "pref-float") {
            options.prefFloats.emplace_back(line.args[0], float(line.Number(1)));
        } else if (verb == "pref-text") {
            nlohmann::json text = nlohmann::json::parse(line.args[1], nullptr, false);
            // Parsing without exceptions gives a discarded value for bad JSON, which is not a
            // string and so becomes an empty text.
            options.prefTexts.emplace_back(line.args[0], text.is_string() ? text.get<std::string>() : "");
        } else if (verb != "version") {
            // The first other verb, such as frame, ends the header, so screen lines of later
            // frames don't replace the starting size.
            break;
        }
    }
    return recording;
}

void AddRecordingHeaderCommands(CommandSet& commands) {
    commands.Add("recording", {{ArgKind::Integer}}, Ignore);
    commands.Add("version", {{ArgKind::Rest}}, Ignore);
    commands.Add("seed", {{ArgKind::Word}}, Ignore);
    commands.Add("clock", {{ArgKind::Word}}, Ignore);
    commands.Add("scene", {{ArgKind::Word}}, Ignore);
    commands.Add("settings", {{ArgKind::Rest}}, Ignore);
    commands.Add("loading", {{ArgKind::Word}, {"read-ahead", "first-frame"}}, Ignore);
    commands.Add("pref-int", {{ArgKind::Word, ArgKind::Integer}}, Ignore);
    commands.Add("pref-float", {{ArgKind::Word, ArgKind::Number}}, Ignore);
    commands.Add("pref-text", {{ArgKind::Word, ArgKind::Rest}}, Ignore);
}

}  // namespace zx
