/*
 * Reads stats.ini strictly and sets it aside when a line does not fit. LoadStats reads the bytes
 * and passes them to ParseStats, which walks the lines from ParseProfile and collects one section
 * at a time in a SectionReading. AddEntry fills that, and Finish checks the numbering and writes
 * the section to the records when the next header or the end of the lines comes. A refusal at any
 * step turns the whole parse into nothing, and LoadStats then renames the file through MoveAside
 * and returns an empty record.
 */
#include "scores/stats/StatsFile.h"

#include "board/game/BoardModel.h"
#include "platform/AppError.h"
#include "platform/UnusedName.h"
#include "platform/store/DataFolders.h"
#include "platform/store/ProfileIni.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <set>

namespace {

const QByteArray StartedKey = QByteArrayLiteral("Started");
const QByteArray GamePrefix = QByteArrayLiteral("game");

// A decimal count of at least `least` as the game writes it: digits only, no
// sign, no blanks, no leading zero. The INI layer compares names as text, so a
// section "[03]" would not be the "[3]" that the next write looks for.
std::optional<int> Count(QByteArrayView text, int least)
{
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })
        || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    // toInt fails past the range of int, so 2147483648 is refused rather than wrapped.
    if (!ok || value < least)
        return std::nullopt;
    return value;
}

std::optional<SolvedGame> ParseGame(QByteArrayView value)
{
    const QList<QByteArray> fields = value.toByteArray().split(',');
    if (fields.size() != 4)
        return std::nullopt;
    SolvedGame game;
    game.solvedAt = QDateTime::fromString(QString::fromLatin1(fields[0]), Qt::ISODate);
    const std::optional<int> moves = Count(fields[1], 1);
    const std::optional<int> seconds = Count(fields[2], 0);
    if (!game.solvedAt.isValid() || !moves || !seconds || (fields[3] != "0" && fields[3] != "1"))
        return std::nullopt;
    // A time written with another offset is brought to UTC: 10:00+02:00 becomes 08:00Z.
    game.solvedAt = game.solvedAt.toUTC();
    game.moves = *moves;
    game.seconds = *seconds;
    game.hint = fields[3] == "1";
    return game;
}

// One section while it is read: its games by number, so that their order in the
// file does not matter and a gap or a repeat shows.
struct SectionReading {
    int size = 0;
    std::optional<int> started;
    std::map<int, SolvedGame> games;
};

// False means damage: a second Started, an unknown key, a bad value, or a game number already
// there, which shows as emplace not inserting.
bool AddEntry(SectionReading& section, QByteArrayView key, QByteArrayView value)
{
    if (key.compare(StartedKey, Qt::CaseInsensitive) == 0) {
        if (section.started)
            return false;
        section.started = Count(value, 0);
        return section.started.has_value();
    }
    // The size test refuses a bare "Game" and keeps first() and sliced() within the key.
    if (key.size() <= GamePrefix.size() || key.first(GamePrefix.size()).compare(GamePrefix, Qt::CaseInsensitive) != 0)
        return false;
    const std::optional<int> number = Count(key.sliced(GamePrefix.size()), 1);
    const std::optional<SolvedGame> game = ParseGame(value);
    return number && game && section.games.emplace(*number, *game).second;
}

// The map yields the games by rising number, so counting along finds a gap: 1, 3 fails at 3, where
// 2 is expected. On false the record is left half filled, and ParseStats drops it with the rest.
bool Finish(const SectionReading& section, StatsRecords& records)
{
    SizeRecord& record = records[section.size];
    record.started = section.started.value_or(0);
    int expected = 1;
    for (const auto& [number, game] : section.games) {
        if (number != expected++)
            return false;
        record.games.append(game);
    }
    return true;
}

// Without the blanks and tabs round it, as the INI layer reads names and values;
// any other character left there keeps a name from being the one the game writes.
QByteArrayView TrimBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

QString MoveAside(const QString& path)
{
    QString target = UnusedName(path + QStringLiteral(".bad"));
    if (!QFile::rename(path, target))
        throw AppError(QCoreApplication::translate("StatsFile", "Cannot rename file %1 to %2").arg(path, target));
    return target;
}

} // namespace

QString StatsFilePath()
{
    // No separator is added here, so the folder's text has to end in one.
    return WindowsFolder() + QStringLiteral("stats.ini");
}

std::optional<StatsRecords> ParseStats(const QByteArray& contents)
{
    StatsRecords records;
    // Finish appends to the record of its size, so a size met twice would mix two sections; this
    // set refuses the second.
    std::set<int> sizesSeen;
    std::optional<SectionReading> section;
    // Kept in a variable because the views taken of each line below point into it.
    const QList<QByteArray> lines = ParseProfile(contents);
    for (const QByteArray& line : lines) {
        const QByteArrayView text = TrimBlanks(line);
        if (text.isEmpty() || text.startsWith(';'))
            continue;
        if (text.startsWith('[') && text.endsWith(']')) {
            if (section && !Finish(*section, records))
                return std::nullopt;
            const std::optional<int> size = Count(TrimBlanks(text.sliced(1, text.size() - 2)), MinBoardSize);
            if (!size || *size > MaxBoardSize || !sizesSeen.insert(*size).second)
                return std::nullopt;
            section = SectionReading{*size, {}, {}};
            continue;
        }
        const qsizetype equals = text.indexOf('=');
        if (!section || equals < 0
            || !AddEntry(*section, TrimBlanks(text.first(equals)), TrimBlanks(text.sliced(equals + 1))))
            return std::nullopt;
    }
    // The last section has no header after it to close it.
    if (section && !Finish(*section, records))
        return std::nullopt;
    return records;
}

StatsLoad LoadStats(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QCoreApplication::translate("StatsFile", "Cannot open file %1").arg(path));
    const QByteArray contents = file.readAll();
    // readAll reports no failure itself; without this test a half-read file could pass for a
    // damaged one and be renamed.
    if (file.error() != QFileDevice::NoError)
        throw AppError(QCoreApplication::translate("StatsFile", "Cannot open file %1").arg(path));
    file.close();
    if (std::optional<StatsRecords> records = ParseStats(contents))
        return {std::move(*records), QString()};
    return {StatsRecords(), MoveAside(path)};
}
