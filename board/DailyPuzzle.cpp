/*
 * Derives a puzzle seed from a calendar day and a board size, so equal inputs give equal seeds.
 */
#include "board/DailyPuzzle.h"

#include <QDateTime>

namespace {

constexpr std::uint64_t DailyStream = 0x4461696C79ULL;

} // namespace

ShuffleSeed DailySeed(QDate day, int size)
{
    const qint64 days = day.toJulianDay() - QDate(1970, 1, 1).toJulianDay();
    // Sixteen slots per day keep sizes up to 14 from sharing a starting value.
    Pcg32 generator(static_cast<std::uint64_t>(days) * 16 + static_cast<std::uint64_t>(size), DailyStream);
    const std::uint64_t first = generator.Next();
    const std::uint64_t second = generator.Next();
    return ((first << 3) | (second >> 29)) & ShuffleSeedMask;
}

QDate DailyPuzzleDay()
{
    return QDateTime::currentDateTimeUtc().date();
}
