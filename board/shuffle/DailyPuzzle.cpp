/*
 * Derives a shuffle seed from a date and a board size, and counts runs of solved days.
 */
#include "board/shuffle/DailyPuzzle.h"

#include <QDateTime>
#include <QSet>

namespace {

constexpr std::uint64_t DailyStream = 0x4461696C79ULL;

} // namespace

ShuffleSeed DailySeed(QDate day, int size)
{
    const qint64 days = day.toJulianDay() - QDate(1970, 1, 1).toJulianDay();
    Pcg32 generator(static_cast<std::uint64_t>(days) * 16 + static_cast<std::uint64_t>(size), DailyStream);
    // Two statements fix the order of the draws; within one expression the compiler could choose
    // it.
    const std::uint64_t first = generator.Next();
    const std::uint64_t second = generator.Next();
    return ((first << 3) | (second >> 29)) & ShuffleSeedMask;
}

QDate DailyPuzzleDay()
{
    return QDateTime::currentDateTimeUtc().date();
}

int DailyStreak(const QList<QDate>& solvedDays, QDate today)
{
    const QSet<QDate> solved(solvedDays.begin(), solvedDays.end());
    // With today unsolved the count starts at yesterday, so solved days 3 and 4 give 2 on day 5.
    QDate day = solved.contains(today) ? today : today.addDays(-1);
    int streak = 0;
    for (; solved.contains(day); day = day.addDays(-1))
        ++streak;
    return streak;
}

QString PuzzleDayText(QDate day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}
