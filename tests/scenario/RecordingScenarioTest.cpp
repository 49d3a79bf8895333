// Sessions recorded and replayed through the real binary: played by a person in the window (the recordings
// kept in tests/fixtures/recordings) and by scripts headless, each replayed headless to the same analytics
// events and state; and the crash reports a dying run leaves.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "tests/common/PromoServer.h"
#include "tests/common/ReplayCompare.h"
#include "tests/common/RunZorvex.h"
#include "tests/common/ScenarioHelpers.h"
#include "tests/scenario/WindowRun.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The path is built on ZORVEX_SOURCE_DIR, a string set at build time, so the recordings are found
// whatever folder the tests are started from.
std::string FixturePath(const std::string& name) {
    return std::string(ZORVEX_SOURCE_DIR) + "/tests/fixtures/recordings/" + name;
}

// Replays `recording` headless in a fresh data folder.
RunResult Replay(const TempDir& dir, const std::string& recording) {
    // The recording goes in where other tests here pass a script: RunZorvex takes either as its
    // second argument. No options are added, so whatever the session needs has to come out of the
    // recording itself.
    return RunZorvex(dir, recording);
}

// The ASSERTs here return from this helper alone, and the calling test goes on after a failure.
// The count is settled before the loop because the loop indexes replay.events by the positions of
// `events`.
void ExpectSameSession(const std::vector<json>& events, const json& state, const RunResult& replay) {
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    ASSERT_EQ(replay.events.size(), events.size()) << replay.output;
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(replay.events[i], events[i]) << "event " << i;
    }
    // Both states go through Replayable before they are compared, so a change to Replayable
    // changes what every replay test in this file checks. Differences serves the failure message
    // and has no say in the result.
    json expected = Replayable(state);
    json actual = Replayable(replay.state);
    EXPECT_EQ(actual, expected) << Differences(expected, actual);
}

// ---- Sessions a person played in the window, replayed headless. ----

struct PlayedSession {
    // The stem of three fixture files, .rec, .state.json and .events.jsonl. It also becomes the
    // test's name once its hyphens are dropped.
    const char* name;
    // What the player saw by the end, checked on the replay: the sameness is of something.
    std::function<void(const RunResult&, const std::string& recording)> saw;
};

class PlayedInTheWindow : public ::testing::TestWithParam<PlayedSession> {};

TEST_P(PlayedInTheWindow, ReplaysHeadlessToTheSameEventsAndState) {
    const PlayedSession& session = GetParam();
    std::string recording = ReadFile(FixturePath(std::string(session.name) + ".rec"));
    // Stops before the replay, so that an empty recording is reported under its name and not as a
    // session that differs.
    ASSERT_FALSE(recording.empty()) << "no recording " << session.name;
    json state = json::parse(ReadFile(FixturePath(std::string(session.name) + ".state.json")));
    std::vector<json> events = EventLines(ReadFile(FixturePath(std::string(session.name) + ".events.jsonl")));
    TempDir dir;
    RunResult replay = Replay(dir, recording);
    ExpectSameSession(events, state, replay);
    // Runs even when the comparison above has failed, since a fatal failure in the helper does not
    // end this body. A check must therefore cope with a replay that ended early.
    session.saw(replay, recording);
}

// A plain substring test. Callers put "\n" in front of a verb to tie it to the start of a line,
// and behind a word to tie it to the end; a verb on the very first line is not matched by the "\n"
// form.
bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Seconds of play a recording holds before the first line that starts with `verb`.
double SecondsBefore(const std::string& recording, const std::string& verb) {
    double seconds = 0;
    std::istringstream lines(recording);
    // rfind with position 0 looks at the line's start and nowhere else, which makes it a "starts
    // with" test. When no line starts with `verb` the loop runs to the end, and the result is the
    // length of the whole recording.
    for (std::string line; std::getline(lines, line) && line.rfind(verb, 0) != 0;) {
        if (line.rfind("frame ", 0) == 0) {
            // "frame " is six characters, so the number starts at index 6. Lines "frame 0.5" and
            // "frame 0.25" ahead of the verb give 0.75. This is time as the session counted it,
            // not time on a wall clock.
            seconds += std::stod(line.substr(6));
        }
    }
    return seconds;
}

// A row needs its three fixture files beside it. The checks read run.state through a const
// reference, where nlohmann's operator[] adds nothing and requires the key to exist, so a check
// must name keys the state has.
const PlayedSession kPlayed[] = {
    {"route",
     [](const RunResult& run, const std::string& recording) {
         EXPECT_TRUE(Holds(recording, "click BtnStart down\n")) << "the press on Play is a click on it";
         EXPECT_TRUE(Holds(recording, "\npointer down ")) << "a tap on the map is a world point";
         EXPECT_EQ(run.state["screens"]["win"], true) << run.state["screens"].dump();
         EXPECT_EQ(CountEvent(run, "WinLevel_1"), 1);
     }},
    {"route-landscape",
     [](const RunResult& run, const std::string& recording) {
         // Searching on from the first frame line leaves out a screen line that comes before play
         // begins. With no frame at all the search starts at npos and finds nothing, which fails
         // the check as well.
         size_t frames = recording.find("\nframe ");
         EXPECT_NE(recording.find("\nscreen ", frames), std::string::npos) << "the resize is in the session";
         EXPECT_EQ(run.state["screens"]["win"], true) << run.state["screens"].dump();
     }},
    {"focus",
     [](const RunResult& run, const std::string& recording) {
         size_t lost = recording.find("\nfocus-change lost\n");
         // Leaves this lambda at once; the search below starts from this position.
         ASSERT_NE(lost, std::string::npos);
         // Starting at `lost` checks the order too: a gain recorded before the loss does not
         // count.
         EXPECT_NE(recording.find("\nfocus-change gained\n", lost), std::string::npos);
         // Coming back the player hit Replay, at the top corner where the ad's close button had been.
         EXPECT_EQ(CountEvent(run, "BtnReplayGameClick_1"), 1);
         // The second start of level 1 shows that the press on Replay took effect and was not
         // merely counted as a click.
         EXPECT_EQ(CountEvent(run, "StartLevel_1"), 2);
     }},
    {"board",
     [](const RunResult& run, const std::string& recording) {
         EXPECT_TRUE(Holds(recording, "\npointer move ")) << "the drag's moves are kept";
         // The braces make the JSON array [0, 1, 2], so the order in which the buttons were joined
         // is compared as well as which ones they were.
         EXPECT_EQ(run.state["board"]["path"], json({0, 1, 2})) << run.state["board"].dump();
     }},
    {"zone",
     [](const RunResult& run, const std::string&) {
         // Either ending will do here, because this check is about the round having been decided.
         // That it was decided as in the played session is settled by the state comparison.
         EXPECT_TRUE(run.state["zone"]["result"] == "won" || run.state["zone"]["result"] == "lost")
             << run.state["zone"].dump();
         EXPECT_EQ(CountEvent(run, "StartLevel_41"), 1);
     }},
    {"zone-hint",
     [](const RunResult& run, const std::string&) {
         EXPECT_EQ(run.state["zone"]["hintShown"], true) << run.state["zone"].dump();
         EXPECT_EQ(CountEvent(run, "BtnHintClick_41"), 1);
     }},
    {"prototype",
     [](const RunResult& run, const std::string&) {
         EXPECT_EQ(run.state["scene"], "prototype");
         EXPECT_EQ(run.state["prototype"]["won"], true) << run.state["prototype"].dump();
     }},
    {"ad",
     [](const RunResult& run, const std::string& recording) {
         EXPECT_TRUE(Holds(recording, "click BtnCloseAd down\n"));
         EXPECT_EQ(CountEvent(run, "full_open"), 1);
         EXPECT_EQ(run.state["ads"]["fullScreens"], 0) << "the ad the player closed stays closed";
     }},
    {"promo",
     [](const RunResult& run, const std::string& recording) {
         EXPECT_TRUE(Holds(recording, "\nweb-answer {")) << "the sheet and pictures are in the recording";
         // The two-second mark separates this session from promo-slow, which expects more than 2.0
         // before its first answer.
         EXPECT_LT(SecondsBefore(recording, "web-answer "), 2.0);
         EXPECT_FALSE(run.state["promo"]["catalogue"].empty()) << run.state["promo"].dump();
     }},
    {"promo-slow",
     [](const RunResult& run, const std::string& recording) {
         // The server held every answer two seconds; the view was closed before the pictures came.
         EXPECT_GT(SecondsBefore(recording, "web-answer "), 2.0);
         EXPECT_FALSE(run.state["promo"]["catalogue"].empty()) << run.state["promo"].dump();
     }},
};

// GoogleTest allows letters, digits and underscores in a parameter's name, so the hyphens go:
// "route-landscape" becomes "routelandscape". Names must stay distinct after that, so two rows may
// not differ in hyphens alone.
INSTANTIATE_TEST_SUITE_P(Sessions, PlayedInTheWindow, ::testing::ValuesIn(kPlayed),
                         [](const ::testing::TestParamInfo<PlayedSession>& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

// A replay recorded in turn gives a recording of the same session.
TEST(PlayedInTheWindowReplayedAndRecorded, ReplaysToTheSameEventsAndStateAgain) {
    std::string recording = ReadFile(FixturePath("promo-slow.rec"));
    TempDir dir;
    // One run both replays the fixture and records itself, into a new file, so the fixture is left
    // as it was.
    RunResult first = RunZorvex(dir, recording, {"--record", dir.File("again.rec")});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    TempDir other;
    // The second replay is held against the original fixtures and not against `first`, so a drift
    // in either generation shows. It runs in its own folder, away from anything the first run
    // stored.
    ExpectSameSession(EventLines(ReadFile(FixturePath("promo-slow.events.jsonl"))),
                      json::parse(ReadFile(FixturePath("promo-slow.state.json"))),
                      Replay(other, ReadFile(dir.File("again.rec"))));
}

// The window replays a recording too: the ad session on SDL's dummy video driver.
TEST(PlayedInTheWindowReplayedInTheWindow, GivesTheSameEventsAndState) {
    std::string recording = ReadFile(FixturePath("ad.rec"));
    TempDir dir;
    // The dummy drivers let the window version run on a machine with no display and no sound
    // device.
    RunResult replay =
        RunZorvexWindow(dir, recording, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
                        {"--events", dir.File("window-events.jsonl")});
    // ExpectSameSession reads the events from the result, so the ones the window run wrote to its
    // file are put there first.
    replay.events = EventLines(ReadFile(dir.File("window-events.jsonl")));
    ExpectSameSession(EventLines(ReadFile(FixturePath("ad.events.jsonl"))),
                      json::parse(ReadFile(FixturePath("ad.state.json"))), replay);
}

// ---- Scripted sessions recorded headless and replayed. ----

struct ScriptedSession {
    // Used as the test's name unchanged, so it may hold letters, digits and underscores but no
    // hyphen.
    const char* name;
    std::string script;
    std::vector<std::string> args;
};

class RecordedHeadless : public ::testing::TestWithParam<ScriptedSession> {};

TEST_P(RecordedHeadless, ReplaysToTheSameEventsAndState) {
    const ScriptedSession& session = GetParam();
    TempDir dir;
    // A copy, because GetParam gives a const reference to the shared row and the recording option
    // differs from run to run.
    std::vector<std::string> args = session.args;
    args.insert(args.end(), {"--record", dir.File("session.rec")});
    RunResult recorded = RunZorvex(dir, session.script, args);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    std::string recording = ReadFile(dir.File("session.rec"));
    // Without a frame in the recording, a matching replay would prove nothing about play.
    ASSERT_TRUE(Holds(recording, "\nframe ")) << recording.substr(0, 2000);
    // A folder the player had used: the replay starts from the recorded store all the same.
    TempDir other;
    // This run's result is not needed, just the store it leaves. Were the replay to pick up 777
    // coins or level 9 from the folder, its state would differ from the recorded one.
    RunZorvex(other, "wait 0.5\n", {"--pref", "Coin=777", "--pref", "Level=9", "--pref", "LevelMax=9"});
    ExpectSameSession(recorded.events, recorded.state, Replay(other, recording));
}

// The rows cover different scenes and kinds of input. Preferences put Zone at level 41 without
// playing up to it, and AdsAndFocus starts from a given clock because its script moves the clock
// on by 90.
const ScriptedSession kScripted[] = {
    {"Route", std::string(kLaunch) + kWinLevel1 + "click BtnNextClick\nwait 2\n", {}},
    {"Board",
     std::string(kLaunchAndPlay) + "press-button 0\nenter-button 1\nenter-button 2\nwait 0.4\n"
                                   "release\nwait 9\n",
     kFirstBoard},
    {"Zone",
     std::string(kLaunch) + "click BtnStart\nwait 1\npress 2.5 -1.8\ndrag -0.7 0.5\nwait 0.1\nrelease\n"
                            "wait 0.4\npress 2.5 -0.8\ndrag 0.7 0.5\nwait 0.1\nrelease\nwait 12\n",
     {"--pref", "Level=41", "--pref", "LevelMax=41"}},
    {"Prototype", "click BtnNewGame\nwait 0.5\ntap-road 0\nwait 12\n", {"--scene", "prototype"}},
    {"AdsAndFocus",
     "wait 1.2\nad close\nwait 1\nfocus lost\nwait 2\nfocus gained\nwait 2\nadvance-clock 90\n"
     "wait 1\nad close\nwait 1\n",
     {"--clock", "2024-05-01T10:00:00+00:00"}},
};

// The rows' names are already valid test names, so nothing is stripped from them.
INSTANTIATE_TEST_SUITE_P(Modes, RecordedHeadless, ::testing::ValuesIn(kScripted),
                         [](const ::testing::TestParamInfo<ScriptedSession>& info) {
                             return info.param.name;
                         });

// A promotion view on a network that answers each request two seconds late: recorded against the server,
// replayed with the server gone.
TEST(RecordedHeadlessNetwork, ASlowAnswerIsServedBackInTheFrameItCameIn) {
    TempDir dir;
    // Declared outside the block below because they are needed after the server is gone: leaving
    // the block destroys it, and the replay must then manage without it.
    std::string recording;
    RunResult recorded;
    {
        PromoServer server(dir, 60, 2);
        // The server's address goes into the settings next, so it has to be listening by now.
        ASSERT_GT(server.Port(), 0);
        // Makes the parent folders as well. This has to come before the settings file is written,
        // and the settings before the run that reads them.
        fs::create_directories(dir.File("config/zorvex"));
        // The file is put together here because the server's address is known only once it is
        // running.
        WriteFile(
            dir.File("config/zorvex/settings.json"),
            R"({"promo": {"sheetHost": ")" + server.Base() +
                R"(", "sheetKey": "catalogue", "videoPlayer": "fake", "sheetTimeout": 6, "mediaTimeout": 6}})");
        // A headless frame takes no real time: the run waits on the clock for the answer, frame by frame.
        recorded = RunZorvex(dir, "promo wait small:1 15\nwait 1\nclick CloseMoregameItem\nwait 1\n",
                             {"--pref", "RemoveAds=1", "--record", dir.File("session.rec")});
        ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
        // Shows that the catalogue was asked for over the network. The log has to be read inside
        // the block, while the server still exists.
        EXPECT_TRUE(Holds(server.Log(), "GET /spreadsheet/ccc")) << server.Log();
    }
    recording = ReadFile(dir.File("session.rec"));
    // An empty catalogue could match on replay without any answer having been served back.
    ASSERT_FALSE(recorded.state["promo"]["catalogue"].empty()) << recorded.state["promo"].dump();
    size_t answer = recording.find("\nweb-answer {");
    ASSERT_NE(answer, std::string::npos);
    // The sheet came in after the two seconds the server held it: 120 frames or more into the session.
    std::string before = recording.substr(0, answer);
    size_t frames = 0;
    // Starting again at at + 1 steps past the newline just found, so "\nframe a\nframe b" counts
    // as two. `before` was cut at the first answer, and frames after it are not counted.
    for (size_t at = before.find("\nframe "); at != std::string::npos; at = before.find("\nframe ", at + 1)) {
        ++frames;
    }
    // A lower bound, not an exact count: two seconds at 60 frames a second make 120, and any
    // frames run before the request come on top.
    EXPECT_GE(frames, 120u);
    TempDir other;
    // The new folder has no settings naming the server, and the server has stopped, so the
    // catalogue in the replay's state can come from nowhere but the recording.
    ExpectSameSession(recorded.events, recorded.state, Replay(other, recording));
}

// A finger put down on Play and slid off it before it lifts: the press is a click on Play, the release a
// world point, and Play is not pressed in the replay either.
TEST(RecordingFile, APressThatSlidesOffAButtonIsNoClickOnReplay) {
    // The press point is worked out at 192 canvas units to one world unit: -300 / 192 = -1.5625.
    // The drag to (2, -3.5) then takes the finger off the button before the release.
    TempDir dir;
    // Play's middle, (0, -300) on the canvas, is the world point (0, -1.5625) on the 1080 x 1920 screen.
    RunResult recorded = RunZorvex(dir,
                                   std::string(kLaunch) +
                                       "press 0 -1.5625\nwait 0.3\ndrag 2 -3.5\nwait 0.2\n"
                                       "release\nwait 1\n",
                                   {"--record", dir.File("session.rec")});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    std::string recording = ReadFile(dir.File("session.rec"));
    // Kept as a position so that the release can be looked for after it.
    size_t press = recording.find("\nclick BtnStart down\n");
    ASSERT_NE(press, std::string::npos) << recording.substr(0, 3000);
    // The press has no matching "up" on the button; the release shows up below as a pointer line
    // instead.
    EXPECT_FALSE(Holds(recording, "\nclick BtnStart up\n"));
    EXPECT_NE(recording.find("\npointer up ", press), std::string::npos);
    // The main screen is still up, which is how the test knows that Play did not act.
    EXPECT_EQ(recorded.state["screens"]["main"], true) << recorded.state["screens"].dump();
    TempDir other;
    ExpectSameSession(recorded.events, recorded.state, Replay(other, recording));
}

TEST(RecordingFile, ARecordingThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    // The two paths fail at different moments. /dev/full can be opened but refuses writes as if
    // the disk were full, while a file in a folder that does not exist cannot be opened at all.
    // Both must end in exit code 2 and a message naming the file.
    for (const char* file : {"/dev/full", "/nonexistent-folder/session.rec"}) {
        TempDir dir;
        RunResult run = RunZorvex(dir, "wait 0.1\n", {"--record", file});
        EXPECT_EQ(run.exitCode, 2) << file;
        EXPECT_TRUE(Holds(run.output, std::string("cannot record the session to ") + file)) << run.output;
    }
}

TEST(RecordingFile, ACommandBesideThePlayersInputIsSaidNotToBeRecorded) {
    TempDir dir;
    RunResult run = RunZorvex(dir, "wait 0.5\nstore rate\nwait 0.1\n", {"--record", dir.File("session.rec")});
    // The command is reported and the run still succeeds, so this is a notice and not an error.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Holds(run.output, "script line 2: 'store' is no player's input")) << run.output;
}

// ---- Crash reports. ----

struct CrashCase {
    const char* name;
    const char* death;  // a script line, or empty for a SIGSEGV sent from outside
    // Looked for directly after "cause: " in the report; more text may follow it.
    const char* cause;
};

class CrashReport : public ::testing::TestWithParam<CrashCase> {};

std::vector<fs::path> ReportsIn(const std::string& folder) {
    std::vector<fs::path> reports;
    std::error_code failed;
    // The error_code form turns a folder that cannot be opened into an empty list instead of an
    // exception, so a run that left no reports fails on the count.
    for (const auto& entry : fs::directory_iterator(folder, failed)) {
        if (entry.path().extension() == ".txt") {
            reports.push_back(entry.path());
        }
    }
    // Directory order is unspecified. The sort makes front() the lowest name and back() the
    // highest, which the test of the newest five relies on.
    std::sort(reports.begin(), reports.end());
    return reports;
}

// Runs the game until it dies the case's way; its exit status.
int RunToDeath(const TempDir& dir, const CrashCase& c) {
    std::string script = dir.File("dying.txt");
    // An empty `death` gets a very long wait, so that the game is still in play when the signal
    // arrives.
    std::string death = *c.death ? std::string(c.death) + "\n" : "wait 86400\n";
    WriteFile(script, "wait 1\nclick BtnStart\nwait 0.5\n" + death);
    pid_t child = Spawn({ZorvexBinary(), "--headless", "--data-dir", dir.File("data"), "--script", script,
                         "--record", dir.File("session.rec"), "--pref", "RemoveAds=1"},
                        {{"XDG_CONFIG_HOME", dir.File("config")}}, dir.File("dying-output.txt"));
    if (!*c.death) {
        // Killed in the middle of play, once the recording has frames from after the press.
        for (int i = 0; i < 400 && !Holds(ReadFile(dir.File("session.rec")), "click BtnStart up"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The child has not been waited for yet, so its process id cannot have passed to another
        // process even if it has already ended.
        kill(child, SIGSEGV);
    }
    int status = 0;
    // Returns the raw wait status, which callers must take apart with the WIF and WTERMSIG macros.
    waitpid(child, &status, 0);
    return status;
}

TEST_P(CrashReport, HoldsTheCauseTraceLogAndRecordingAndTheNextLaunchNamesIt) {
    const CrashCase& c = GetParam();
    TempDir dir;
    int status = RunToDeath(dir, c);
    // Has to come before WTERMSIG, which means something only for a process ended by a signal.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended by itself: " << ReadFile(dir.File("dying-output.txt"));
    // `crash abort` and the uncaught exception both end in SIGABRT, since std::terminate calls
    // abort; the report's cause line tells them apart.
    EXPECT_EQ(WTERMSIG(status), *c.death ? SIGABRT : SIGSEGV) << "the report does not swallow the death";
    std::vector<fs::path> reports = ReportsIn(dir.File("data/crash-reports"));
    // Also guards the reports[0] uses below.
    ASSERT_EQ(reports.size(), 1u);
    std::string report = ReadFile(reports[0]);
    EXPECT_TRUE(Holds(report, "Zorvex crash report\nversion: 0.")) << report.substr(0, 400);
    EXPECT_TRUE(Holds(report, std::string("cause: ") + c.cause)) << report.substr(0, 400);
    size_t trace = report.find("back trace:\n");
    // Fatal, as are the two like it below, because substr throws when it is given npos.
    ASSERT_NE(trace, std::string::npos);
    // The 4000 characters keep the match near the heading, so the same text far down the report
    // does not count.
    EXPECT_TRUE(Holds(report.substr(trace, 4000), "zorvex(")) << "frames of the game itself";
    size_t log = report.find("last log lines:\n");
    ASSERT_NE(log, std::string::npos);
    EXPECT_TRUE(Holds(report.substr(log), "TimeManager script is Ready."));
    size_t recording = report.find("recording so far:\n");
    ASSERT_NE(recording, std::string::npos);
    EXPECT_TRUE(Holds(report.substr(recording), "\nrecording 1\n"));
    EXPECT_TRUE(Holds(report.substr(recording), "click BtnStart up\n"));

    // Launched in the same folder, where the dead run left its report.
    RunResult next = RunZorvex(dir, "wait 0.1\n", {"--log", dir.File("next.log")});
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_TRUE(Holds(ReadFile(dir.File("next.log")), "its report is " + reports[0].string()))
        << ReadFile(dir.File("next.log"));
    // A third launch is silent although the report is still there, as the --report check below
    // confirms by printing its path.
    RunResult again = RunZorvex(dir, "wait 0.1\n", {"--log", dir.File("again.log")});
    EXPECT_FALSE(Holds(ReadFile(dir.File("again.log")), "its report is")) << "said once";

    std::string printed = dir.File("report-path.txt");
    pid_t child = Spawn({ZorvexBinary(), "--report", "--data-dir", dir.File("data")}, {}, printed);
    int reportStatus = 0;
    waitpid(child, &reportStatus, 0);
    EXPECT_EQ(WEXITSTATUS(reportStatus), 0);
    // Compares the whole output, so --report must print the path and a newline and nothing
    // besides.
    EXPECT_EQ(ReadFile(printed), reports[0].string() + "\n");
}

// The empty second field selects the signal sent from outside; the other two rows die by a script
// command.
const CrashCase kCrashes[] = {
    {"KilledWithSegv", "", "SIGSEGV"},
    {"Abort", "crash abort", "SIGABRT"},
    {"UncaughtException", "crash exception", "uncaught exception: crash exception on script line 4"},
};

INSTANTIATE_TEST_SUITE_P(Deaths, CrashReport, ::testing::ValuesIn(kCrashes),
                         [](const ::testing::TestParamInfo<CrashCase>& info) { return info.param.name; });

TEST(CrashReports, TheNewestFiveAreKept) {
    TempDir dir;
    std::string folder = dir.File("data/crash-reports");
    fs::create_directories(folder);
    for (int i = 1; i <= 7; ++i) {
        // The eleven zeros and one digit make twelve digits, so sorting by name is sorting by
        // number. That holds while `i` stays below 10.
        WriteFile(folder + "/crash-00000000000" + std::to_string(i) + "-1.txt",
                  "report " + std::to_string(i));
    }
    // An ordinary run that does not crash is enough to clear out old reports.
    RunResult run = RunZorvex(dir, "wait 0.1\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<fs::path> left = ReportsIn(folder);
    // front() and back() must not be called on an empty list, so a wrong count stops the test
    // here.
    ASSERT_EQ(left.size(), 5u);
    // Seven files less the two lowest leaves 3 to 7. Checking both ends with a count of five pins
    // down the whole set.
    EXPECT_EQ(left.front().filename(), "crash-000000000003-1.txt");
    EXPECT_EQ(left.back().filename(), "crash-000000000007-1.txt");
}

TEST(CrashReports, WithNoneTheReportOptionSaysSo) {
    TempDir dir;
    std::string printed = dir.File("printed.txt");
    // Nothing has run in this folder, so the data directory passed here has no reports in it.
    pid_t child = Spawn({ZorvexBinary(), "--report", "--data-dir", dir.File("data")}, {}, printed);
    int status = 0;
    waitpid(child, &status, 0);
    // The exit status separates the two outcomes for a calling script: 1 here, 0 when a report's
    // path was printed.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(Holds(ReadFile(printed), "no crash report in")) << ReadFile(printed);
}

}  // namespace
}  // namespace zx::test
