// The daily records on server time: the current date from a web server's "date" header (the device clock
// when the request fails), the daily-puzzle check two seconds after launch, and the starter offer's 48-hour
// countdown. One live instance survives scene changes; a later copy destroys itself.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/DateTime.h"
#include "engine/scene/Behaviour.h"
#include "platform/net/WebClient.h"

namespace zx {

class TimeManager : public Behaviour {
  public:
    static TimeManager* sharedInstance;

    static constexpr int64_t StarterLengthTicks = 2 * DateTime::TicksPerDay;
    static constexpr int DailyGateLevel = 12;
    static constexpr double DailyCheckDelay = 2;
    // How many days a stored date may lead today before it is taken for a wrong clock's: a zone change or
    // a clock set back by hand stays within a month, and counts no new day.
    static constexpr int MaxLeadDays = 31;

    // Set by the scene's builder: the time source's address (empty: none, the device clock serves) and the
    // request's timeout in seconds.
    std::string timeSource;
    double timeout = 10;

    std::string _timeData;
    std::string _currentTime;
    std::string _currentDate;
    int32_t day = 0;
    int32_t month = 0;
    int32_t year = 0;
    bool isStartStarter = false;
    int64_t timeRemainStarter = 0;  // 100-ns ticks

    enum class FetchState { Waiting, Answered, Failed };
    FetchState fetchState = FetchState::Waiting;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Co getTime();
    void CheckDailyPuzzle();
    void SetUpStarter();
    void CheckStarterWhenOpenGame();
    bool CheckPassedStarter() const;
    int32_t getCurrentDateNow() const;
    const std::string& getCurrentTimeNow() const { return _currentTime; }

    // The fetch's answer: the header's UTC instant, or nothing when the request failed (the device clock
    // then serves), or a response whose "date" header is missing or malformed (the date stays unset).
    void TakeFetchedDate(const WebResponse& response);
    // Sets the date fields from a local time.
    void SetDate(const DateTime& local);

    // A countdown as total hours, minutes and seconds, parts of a second rounded up as a countdown shows
    // them: "47:00:00".
    static std::string FormatCountdown(int64_t ticks);

  private:
    Co DailyCheckAfterLaunch();
    // The offer's stored end, or nothing when no offer is stored or its texts do not parse.
    static std::optional<DateTime> StoredStarterEnd();
    void RecomputeStarter();
    // Whether the stored offer lies too far ahead of the clock; such an offer is forgotten (logged).
    bool StarterAhead();

    std::optional<DateTime> starterEnd_;
    std::unique_ptr<WebClient> client_;
};

}  // namespace zx
