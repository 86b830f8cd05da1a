#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// Whole seconds as the game's clock shows them: m:ss below an hour, h:mm:ss from
// an hour on ("0:07", "12:30", "1:00:00"). A negative time shows as 0:00.
QString FormatClockTime(std::int64_t seconds);

// The clock of one game: off until the game's first counted move starts it,
// frozen by the end of the game. It reads a monotonic time source in
// milliseconds, which tests replace so that they never sleep.
class GameClock {
public:
    using TimeSource = std::function<std::int64_t()>;

    // Without a source the clock reads the system's steady clock.
    explicit GameClock(TimeSource now = {});

    // Runs from zero.
    void Start();
    // Freezes the time run so far; a stopped clock stays stopped.
    void Stop();
    // Back to zero and not running.
    void Reset();

    bool IsRunning() const { return running_; }
    std::int64_t ElapsedMs() const;
    std::int64_t ElapsedSeconds() const { return ElapsedMs() / 1000; }
    // How long until the shown second changes, for a display that follows the clock.
    int MsToNextSecond() const;

private:
    TimeSource now_;
    bool running_ = false;
    std::int64_t startedAt_ = 0;
    std::int64_t frozenMs_ = 0;
};
