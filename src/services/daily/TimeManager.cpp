#include "services/daily/TimeManager.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace zx {
namespace {

// Reads the leading digits only; gives 0 when there are none or the number does not fit an int.
int ParseNumber(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The default comparison goes member by member in declared order, so year, month and day must stay
// in this order to sort as dates.
struct CalendarDay {
    int year;
    int month;
    int day;
    auto operator<=>(const CalendarDay&) const = default;
};

// The stored date of the last reset. Stores written before the year was kept hold only month and day: they
// are read as the latest such day not after today.
CalendarDay StoredDay(const CalendarDay& today) {
    CalendarDay stored{Prefs::GetInt("YearDailyPuzzle", 0), Prefs::GetInt("MonthDailyPuzzle", 0),
                       Prefs::GetInt("DayDailyPuzzle", 0)};
    // With month 12 and day 30 stored and today 5 January 2025, 30 December 2025 would lie ahead,
    // so the year becomes 2024. With nothing stored all three stay 0, earlier than a real date.
    if (!Prefs::HasKey("YearDailyPuzzle") && stored.month > 0) {
        stored.year =
            CalendarDay{today.year, stored.month, stored.day} <= today ? today.year : today.year - 1;
    }
    return stored;
}

// Days from a fixed origin, for the distance between two calendar days; nothing for a day no calendar has.
std::optional<int64_t> DayNumber(const CalendarDay& date) {
    const auto midnight = DateTime::FromParts(date.year, date.month, date.day, 0, 0, 0, 0, DateTimeKind::Utc);
    return midnight ? std::optional<int64_t>(midnight->Ticks() / DateTime::TicksPerDay) : std::nullopt;
}

// A stored day more than a month ahead of today came from a clock or a server that was wrong; kept, it would
// hold back every new day until the calendar caught up with it.
bool Believable(const CalendarDay& stored, const CalendarDay& today) {
    const auto storedNumber = DayNumber(stored);
    const auto todayNumber = DayNumber(today);
    return !storedNumber || !todayNumber || *storedNumber - *todayNumber <= TimeManager::MaxLeadDays;
}

}  // namespace

TimeManager* TimeManager::sharedInstance = nullptr;

void TimeManager::Awake() {
    if (sharedInstance && sharedInstance != this) {
        Engine::Get().Destroy(gameObject);
        return;
    }
    sharedInstance = this;
    Engine::Get().DontDestroyOnLoad(gameObject);
    CheckStarterWhenOpenGame();
}

void TimeManager::Start() {
    if (sharedInstance != this) {
        return;
    }
    Log::Info("TimeManager script is Ready.");
    StartCoroutine(getTime());
    StartCoroutine(DailyCheckAfterLaunch());
}

void TimeManager::OnDestroy() {
    if (sharedInstance == this) {
        sharedInstance = nullptr;
    }
}

Co TimeManager::getTime() {
    if (timeSource.empty()) {
        Log::Info("time source: none set; the device clock serves");
        SetDate(Clock::Now());
        fetchState = FetchState::Failed;
        co_return;
    }
    Log::Info("connecting to php");
    client_ = std::make_unique<WebClient>();
    // The answer may come after this object is gone, so the callback holds a Ref and tests it
    // instead of using a bare this.
    Ref<TimeManager> self(this);
    client_->Head(timeSource, timeout, [self](const WebResponse& response) {
        if (self) {
            self->TakeFetchedDate(response);
        }
    });
    co_await WaitUntil([this] { return fetchState != FetchState::Waiting; });
}

void TimeManager::TakeFetchedDate(const WebResponse& response) {
    if (!response.ok) {
        Log::Info("Error");
        Log::Info("time source: " + response.error);
        SetDate(Clock::Now());
        fetchState = FetchState::Failed;
        return;
    }
    Log::Info("got the php information");
    fetchState = FetchState::Answered;
    const std::optional<std::string> header = response.Header("date");
    const std::optional<DateTime> utc = header ? DateText::ParseHttp(*header) : std::nullopt;
    // fetchState is already Answered here, so the waiting check runs on; with no date set, month
    // is still 0 and CheckDailyPuzzle changes nothing.
    if (!utc) {
        Log::Info(header ? "time source: the date header does not parse: " + *header
                         : std::string("time source: the response has no date header"));
        return;
    }
    SetDate(utc->ToLocalTime());
}

void TimeManager::SetDate(const DateTime& local) {
    _timeData = DateText::FormatInvariant(local);
    Log::Info(_timeData);
    // The offsets below rely on a fixed layout with zero-padded month and day: "03/09/2025
    // 14:05:06" gives month 3, day 9, year 2025.
    const size_t blank = _timeData.find(' ');
    _currentDate = _timeData.substr(0, blank);
    _currentTime = _timeData.substr(blank + 1);
    Log::Info("The date is : " + _currentDate);
    Log::Info("The time is : " + _currentTime);
    month = ParseNumber(std::string_view(_currentDate).substr(0, 2));
    day = ParseNumber(std::string_view(_currentDate).substr(3, 2));
    year = ParseNumber(std::string_view(_currentDate).substr(6));
    Log::Info("CurTime" + _currentTime);
}

Co TimeManager::DailyCheckAfterLaunch() {
    co_await Wait(DailyCheckDelay);
    // A fetch still in flight has no date yet; checking then would count month 0 and day 0 as a new day.
    co_await WaitUntil([this] { return fetchState != FetchState::Waiting; });
    CheckDailyPuzzle();
}

void TimeManager::CheckDailyPuzzle() {
    if (Prefs::GetInt("MaxLevel", 1) < DailyGateLevel) {
        return;
    }
    if (month == 0) {
        Log::Info("daily check: no date; nothing changes");
        return;
    }
    const CalendarDay today{year, month, day};
    CalendarDay stored = StoredDay(today);
    if (!Believable(stored, today)) {
        Log::Info("daily check: the stored day " + std::to_string(stored.year) + "-" +
                  std::to_string(stored.month) + "-" + std::to_string(stored.day) +
                  " is ahead of today; the records start again from today");
        stored = CalendarDay{0, 0, 0};
    }
    // Whole dates: January follows December, and a date a little before the stored one (a zone change, a
    // clock set back) is no new day.
    const bool newMonth = CalendarDay{today.year, today.month, 0} > CalendarDay{stored.year, stored.month, 0};
    if (!newMonth && today <= stored) {
        return;
    }
    Prefs::SetInt("DayMapDaily", Prefs::GetInt("DayMapDaily", 0) + 1);
    Prefs::SetInt("YearDailyPuzzle", year);
    Prefs::SetInt("DayDailyPuzzle", day);
    Prefs::SetInt("DailyPuzzlePassed", -1);
    if (newMonth) {
        Prefs::SetInt("MonthDailyPuzzle", month);
        for (int i = 1; i <= 4; ++i) {
            Prefs::SetInt("ItemDaily" + std::to_string(i), 0);
        }
    }
    Prefs::SetString("MapDailyPlaying", "");
    Prefs::SetString("CellDailyPlaying", "");
    Prefs::SetInt("DailyButerCollect", 0);
}

std::optional<DateTime> TimeManager::StoredStarterEnd() {
    const std::string startText = Prefs::GetString("StartStarter", "");
    if (startText.empty()) {
        return std::nullopt;
    }
    const auto start = DateText::ParseInvariant(startText, DateTimeKind::Utc);
    const auto end = DateText::ParseInvariant(Prefs::GetString("EndStarter", ""), DateTimeKind::Utc);
    if (!start || !end) {
        Log::Info("starter: the stored offer does not parse; there is no offer");
        return std::nullopt;
    }
    return end;
}

void TimeManager::SetUpStarter() {
    starterEnd_ = StoredStarterEnd();
    if (!starterEnd_ || StarterAhead()) {
        // Whole seconds, as the stored texts keep them, so this run and the next count the same end.
        const DateTime now = Clock::UtcNow();
        const DateTime start = now.AddTicks(-(now.Ticks() % DateTime::TicksPerSecond));
        starterEnd_ = start.AddTicks(StarterLengthTicks);
        Prefs::SetString("StartStarter", DateText::FormatInvariant(start));
        Prefs::SetString("EndStarter", DateText::FormatInvariant(*starterEnd_));
    }
    isStartStarter = true;
    RecomputeStarter();
}

void TimeManager::CheckStarterWhenOpenGame() {
    starterEnd_ = StoredStarterEnd();
    if (!starterEnd_) {
        return;
    }
    if (StarterAhead()) {
        SetUpStarter();
        return;
    }
    isStartStarter = true;
    RecomputeStarter();
}

bool TimeManager::StarterAhead() {
    // An offer that starts further ahead than a clock is ever corrected by would show its whole length,
    // frozen, until the calendar reached it: it starts again from now instead.
    const DateTime now = Clock::UtcNow();
    const bool ahead =
        starterEnd_->TicksSince(now) > StarterLengthTicks + MaxLeadDays * DateTime::TicksPerDay;
    if (ahead) {
        Log::Info("starter: the stored offer ends " + Prefs::GetString("EndStarter", "") +
                  ", too far ahead of the clock; it starts again from now");
        Prefs::DeleteKey("StartStarter");
        Prefs::DeleteKey("EndStarter");
        starterEnd_.reset();
    }
    return ahead;
}

bool TimeManager::CheckPassedStarter() const {
    return Prefs::GetInt("StarterPassed", 0) != 0;
}

void TimeManager::RecomputeStarter() {
    // From the stored end each time, so frame times never add up to drift, and a clock set back can show
    // no more than the offer's length.
    timeRemainStarter = std::clamp<int64_t>(starterEnd_->TicksSince(Clock::UtcNow()), 0, StarterLengthTicks);
}

void TimeManager::Update() {
    // Once the offer is marked passed, timeRemainStarter is no longer recomputed here and keeps
    // its last value.
    if (sharedInstance != this || !isStartStarter || !starterEnd_ || CheckPassedStarter()) {
        return;
    }
    RecomputeStarter();
    if (timeRemainStarter < DateTime::TicksPerSecond) {
        Prefs::SetInt("StarterPassed", 1);
    }
}

// Drops the slashes and reads the rest as one number: "03/09/2025" becomes 3092025, without the
// leading zero. The month comes first, so such numbers can be tested for equality but do not sort
// by date. Gives 0 while no date is set.
int32_t TimeManager::getCurrentDateNow() const {
    std::string digits;
    for (char c : _currentDate) {
        if (c != '/') {
            digits += c;
        }
    }
    return ParseNumber(digits);
}

// Adding one tick less than a second rounds up: 47 h and 1 tick shows 47:00:01, exactly 47 h shows
// 47:00:00. Negative input counts as 0 and gives 0:00:00, and hours run past 24 instead of turning
// into days.
std::string TimeManager::FormatCountdown(int64_t ticks) {
    const int64_t seconds =
        (std::max<int64_t>(ticks, 0) + DateTime::TicksPerSecond - 1) / DateTime::TicksPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace zx
