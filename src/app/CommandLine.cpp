/*
 * Reads the program's arguments into RunOptions and tells the caller whether to go on. Most
 * options are bound straight to their fields, so CLI11 fills them during parse; those that need
 * splitting or a "was it given" answer go through locals and are finished afterwards. A returned
 * number is the exit code to end with, and nullopt means the run may start. Options such as
 * --remind and --report are only stored here; acting on them is the caller's part.
 */
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "app/RunOptions.h"
#include "core/NumberText.h"

namespace zx {
namespace {

// CLI::Range lets NaN through (every comparison with it is false), and a NaN frame time never ends a run.
const CLI::Validator kFinite(
    [](std::string& text) {
        // A CLI11 validator answers with an error text, and an empty string means accepted. Joined
        // to a Range by &, both checks have to pass.
        std::optional<double> value = ParseDecimal(text);
        if (!value || !std::isfinite(*value)) {
            return "'" + text + "' is not a finite number";
        }
        return std::string();
    },
    "FINITE");

// CLI11 reads "-1" into the unsigned seed as its two's complement: only a plain decimal number that fits is
// a seed.
const CLI::Validator kSeed(
    [](std::string& text) {
        // from_chars takes no sign for an unsigned type and stops at the first character that does
        // not fit, so the end has to be checked too: "12x" reads 12 but stops early and is
        // refused. 18446744073709551616 is one too large and gives a range error.
        uint64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            return "'" + text + "' is not a seed from 0 to 18446744073709551615";
        }
        return std::string();
    },
    "SEED");

// Splits at the first '=', so "name=a=b" gives the key "name" and the value "a=b". An empty value
// is allowed ("name="), an empty key is not.
bool SplitPair(const std::string& text, std::pair<std::string, std::string>& out) {
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        return false;
    }
    out = {text.substr(0, eq), text.substr(eq + 1)};
    return true;
}

// Both sides have to be whole numbers from 90 to 8192: "720x1280" passes, while "720x1280x2" fails
// on the text left after 1280. When only the height is bad, width has already been written, so the
// values count only on true.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    auto parse = [](std::string_view part, int& value) {
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return error == std::errc() && end == part.data() + part.size() && value >= 90 && value <= 8192;
    };
    std::string_view all(text);
    return parse(all.substr(0, x), width) && parse(all.substr(x + 1), height);
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& options) {
    CLI::App app{"Zorvex: lead the hero's army across the map and outnumber every enemy."};
    std::vector<std::string> prefs, prefTexts;
    std::string window;
    std::string autoplay;
    app.add_flag("--headless", options.headless, "Run without a window (tests, bots, bug reports)");
    app.add_option("--data-dir", options.dataDir, "User data folder");
    auto* seed = app.add_option("--seed", options.seed, "Random seed")->check(kSeed);
    app.add_option("--clock", options.clock, "Start of the wall clock, ISO 8601");
    app.add_option("--fixed-dt", options.fixedDt, "Seconds per headless frame")
        ->check(kFinite & CLI::Range(0.001, 1.0));
    app.add_option("--pref", prefs, "KEY=VALUE stored before the scene is made (integer if VALUE is one)");
    app.add_option("--pref-text", prefTexts, "KEY=VALUE stored as text");
    app.add_option("--script", options.script, "Script of commands to run")->check(CLI::ExistingFile);
    app.add_option("--record", options.record, "Write the session to FILE as a script that replays it");
    app.add_flag("--report", options.report, "Print the path of the newest crash report and exit");
    app.add_option("--events", options.events, "Write analytics events to this file as JSON lines");
    app.add_option("--state", options.state, "Write the game state as JSON at exit");
    app.add_option("--log", options.log, "Also write the diagnostic log to this file");
    // The value is optional: --autoplay may stand alone, and then the text stays empty.
    auto* autoplayOption =
        app.add_option("--autoplay", autoplay, "Play levels with the solver's route (FROM-TO)")
            ->expected(0, 1);
    app.add_option("--scene", options.scene, "Start in this scene");
    app.add_option("--window", window, "Window size WxH");
    app.add_option("--screenshot", options.screenshot, "Write the first frame to this PNG");
    app.add_option("--seconds", options.seconds, "Length of a headless run without a script")
        ->check(kFinite & CLI::Range(0.0, 86400.0));
    app.add_flag("--remind", options.remind, "Show one reminder notification and exit (run by its timer)");
    app.add_option("--title", options.remindTitle, "Title of the --remind notification");
    app.add_option("--message", options.remindMessage, "Message of the --remind notification");
    app.add_flag("--remove-reminders", options.removeReminders,
                 "Stop and delete this user's reminder timers, then exit (before uninstalling the game)");
    app.set_version_flag("--version", std::string("zorvex ") + ZORVEX_VERSION);
    // --help and --version leave parse by exception as well, with exit code 0, so they end the run
    // here as a success. app.exit also prints the matching text.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 has an exit code per kind of fault; a run with bad arguments always ends with 2.
        return app.exit(error) == 0 ? 0 : 2;
    }
    // A seed typed by the user may equal the field's default, so only the option's count tells
    // whether one was given.
    options.seedGiven = seed->count() > 0;
    // Goes by the count for the same reason: the text is empty both without the option and with a
    // bare --autoplay.
    if (autoplayOption->count() > 0) {
        options.autoplay = autoplay;
    }
    // One loop serves both lists, keeping the order typed and any repeated keys. The first bad
    // pair ends the run, so pairs already stored by then do not matter.
    for (const auto& [list, target] :
         {std::pair{&prefs, &options.prefs}, std::pair{&prefTexts, &options.prefTexts}}) {
        for (const std::string& text : *list) {
            std::pair<std::string, std::string> pair;
            if (!SplitPair(text, pair)) {
                std::fprintf(stderr, "--pref needs KEY=VALUE, got '%s'\n", text.c_str());
                return 2;
            }
            target->push_back(pair);
        }
    }
    if (!window.empty() && !ParseWindowSize(window, options.windowWidth, options.windowHeight)) {
        std::fprintf(stderr, "--window needs WxH, got '%s'\n", window.c_str());
        return 2;
    }
    options.windowGiven = !window.empty();
    return std::nullopt;
}

}  // namespace zx
