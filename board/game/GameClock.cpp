/*
 * Formats seconds for display and measures a game's time. A running clock subtracts its start mark
 * from the source's time; a stopped one answers from frozenMs_.
 */
#include "board/game/GameClock.h"

#include <algorithm>
#include <chrono>

QString FormatClockTime(std::int64_t seconds)
{
    seconds = std::max<std::int64_t>(seconds, 0);
    const std::int64_t hours = seconds / 3600;
    const int minutes = int(seconds / 60 % 60);
    const int secs = int(seconds % 60);
    // Minutes get two digits only from an hour on: 65 gives 1:05, 3605 gives 1:00:05.
    const QString mmss = QStringLiteral("%1:%2")
                             .arg(minutes, hours > 0 ? 2 : 1, 10, QLatin1Char('0'))
                             .arg(secs, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + mmss : mmss;
}

GameClock::GameClock(TimeSource now) : now_(std::move(now))
{
    if (!now_) {
        now_ = [] {
            return std::int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count());
        };
    }
}

void GameClock::Start()
{
    running_ = true;
    startedAt_ = now_();
    frozenMs_ = 0;
}

void GameClock::Stop()
{
    if (!running_)
        return;
    // Read before running_ is cleared, or ElapsedMs would return the old frozen value.
    frozenMs_ = ElapsedMs();
    running_ = false;
}

void GameClock::Reset()
{
    running_ = false;
    frozenMs_ = 0;
}

std::int64_t GameClock::ElapsedMs() const
{
    return running_ ? std::max<std::int64_t>(now_() - startedAt_, 0) : frozenMs_;
}

int GameClock::MsToNextSecond() const
{
    // Stays within 1..1000: 2300 ms gives 700, an exact second gives 1000.
    return int(1000 - ElapsedMs() % 1000);
}
