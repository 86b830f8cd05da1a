/*
 * Turns lists of journal games into JSON or CSV text and reads the JSON back, refusing the whole
 * file at the first game that fails. On import, ReadJournalFile bounds the size and hands the
 * bytes to ReadJournalJson, which checks the header, then takes the games in order through a
 * GameReader for their fields and CheckRecordedGame for the game as a whole. Writer and reader
 * share the name tables and spell the same keys, so a change on one side needs its match on the
 * other.
 */
#include "scores/journal/JournalTransfer.h"

#include "board/shuffle/ShuffleCode.h"
#include "platform/store/AtomicFile.h"
#include "scores/journal/GameReplay.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

const QString FormatName = QStringLiteral("pelmora-journal");
// Version 2 added each game's shuffle seed and puzzle day; a file of version 1
// has neither and still imports.
constexpr int FormatVersion = 2;
// The reader does not branch on the version: the two newer fields are optional in a file of either
// one.
constexpr int OldestFormatVersion = 1;

// Indexed by ShiftKind's number when writing and cast back from the index when reading, so the
// order must match the enum. Exported files hold these words: reword one and older files no longer
// import.
const std::array<QString, 4> KindNames
    = {QStringLiteral("up"), QStringLiteral("down"), QStringLiteral("left"), QStringLiteral("right")};
// Follows MoveSource's order in the same way. If MoveSourceCount grows without a name added here,
// the array still compiles and the new name is empty.
const std::array<QString, MoveSourceCount> SourceNames
    = {QStringLiteral("press"), QStringLiteral("key"), QStringLiteral("drag"), QStringLiteral("undo"),
       QStringLiteral("redo")};

template <size_t Count>
std::optional<int> IndexOf(const std::array<QString, Count>& names, const QString& name)
{
    for (size_t index = 0; index < Count; ++index) {
        if (names[index] == name)
            return int(index);
    }
    return std::nullopt;
}

// A double is exact for whole numbers up to 2^53. Present-day millisecond times and 35-bit seeds
// lie well below that, so they come back unchanged.
QJsonValue Number(std::int64_t value)
{
    return QJsonValue(double(value));
}

// The row id is left out, since it has meaning only in its own journal. Absent values are written
// as null, not dropped, because the reader refuses a game whose endMs, pictureNumber or startBoard
// key is missing.
QJsonObject GameToJson(const JournalGame& game)
{
    QJsonObject object;
    object[QStringLiteral("startMs")] = Number(game.startMs);
    object[QStringLiteral("endMs")] = game.endMs ? Number(*game.endMs) : QJsonValue();
    object[QStringLiteral("size")] = game.size;
    object[QStringLiteral("pictureNumber")] = game.pictureNumber ? QJsonValue(*game.pictureNumber) : QJsonValue();
    object[QStringLiteral("picturePath")] = game.picturePath;
    object[QStringLiteral("pictureSha256")] = QString::fromLatin1(game.pictureSha256.toHex());
    if (game.startBoard.isEmpty()) {
        object[QStringLiteral("startBoard")] = QJsonValue();
    } else {
        QJsonArray board;
        for (const int tile : game.startBoard)
            board.append(tile);
        object[QStringLiteral("startBoard")] = board;
    }
    object[QStringLiteral("outcome")] = OutcomeName(game.outcome);
    object[QStringLiteral("movesCounted")] = game.movesCounted;
    object[QStringLiteral("timeMs")] = Number(game.timeMs);
    object[QStringLiteral("hint")] = game.hint;
    QJsonArray moves;
    for (const TimedMove& timed : game.moves) {
        moves.append(QJsonObject{{QStringLiteral("atMs"), Number(timed.atMs)},
                                 {QStringLiteral("kind"), KindNames[size_t(timed.move.kind)]},
                                 {QStringLiteral("line"), timed.move.line},
                                 {QStringLiteral("cells"), timed.move.cells},
                                 {QStringLiteral("source"), SourceNames[size_t(timed.source)]}});
    }
    object[QStringLiteral("moves")] = moves;
    object[QStringLiteral("shuffleSeed")] = game.shuffleSeed ? Number(std::int64_t(*game.shuffleSeed)) : QJsonValue();
    object[QStringLiteral("puzzleDay")]
        = game.puzzleDay ? QJsonValue(game.puzzleDay->toString(Qt::ISODate)) : QJsonValue();
    return object;
}

// A spreadsheet runs a cell that begins with one of these as a formula: a
// picture's path from someone else's file must stay text.
bool LooksLikeFormula(const QString& text)
{
    return text.startsWith(QLatin1Char('=')) || text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))
        || text.startsWith(QLatin1Char('@'));
}

// The apostrophe goes in before the quoting test, so it ends up inside the quotes: =a,"b" becomes
// "'=a,""b""".
QString CsvField(QString text)
{
    if (LooksLikeFormula(text))
        text.prepend(QLatin1Char('\''));
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A time ISO 8601 cannot write (a year past 9999) is kept as its milliseconds.
QString IsoTime(std::int64_t ms)
{
    const QString text = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
    return text.isEmpty() ? QString::number(ms) : text;
}

// A whole number in 0..most, as JSON's numbers hold it.
std::optional<std::int64_t> WholeNumber(const QJsonValue& value, std::int64_t most)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range test comes before the cast, because converting a double outside the integer's
    // range is undefined. The cast drops a fraction, so 2.5 becomes 2, differs from 2.5 and is
    // refused.
    if (number < 0 || number > double(most) || number != double(std::int64_t(number)))
        return std::nullopt;
    return std::int64_t(number);
}

// 86,400,000 ms, the leeway an import gives past the current time. ReadJournalJson clamps that
// time to MostGameMs less this much before adding it, so the sum cannot pass MostGameMs whatever
// the clock says.
constexpr std::int64_t DayMs = std::int64_t(24) * 3600 * 1000;

// Only the strict form YYYY-MM-DD, as JournalToJson writes it.
std::optional<QDate> StrictDate(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.size() != 10)
        return std::nullopt;
    // Settles only the shape: "2023-02-30" passes here and is refused by isValid below.
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t letter = text[index].unicode();
        const bool dash = index == 4 || index == 7;
        if (dash ? letter != u'-' : letter < u'0' || letter > u'9')
            return std::nullopt;
    }
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Reads one game object. It keeps a reference to the object, which must outlive it, and is made
// for a single Read; Error has text once Read has returned nothing.
class GameReader {
public:
    // A game begins and ends no later than `latestMs`.
    GameReader(const QJsonObject& object, std::int64_t latestMs) : object_(object), latestMs_(latestMs) {}

    // Checks the fields' types and ranges and just two ties between them: the end is not before
    // the start, and a puzzle day comes with a seed. Whether board, size and moves fit together is
    // left to CheckRecordedGame, which the caller must run before keeping the game.
    std::optional<JournalGame> Read()
    {
        JournalGame game;
        std::optional<std::int64_t> startMs = Whole(QStringLiteral("startMs"), latestMs_);
        std::optional<std::int64_t> size = Whole(QStringLiteral("size"), MaxBoardSize);
        std::optional<std::int64_t> movesCounted = Whole(QStringLiteral("movesCounted"), INT32_MAX);
        std::optional<std::int64_t> timeMs = Whole(QStringLiteral("timeMs"), MostGameMs);
        // All four are read before this test, so the error names the last wrong one: a bad startMs
        // and a bad timeMs together report timeMs.
        if (!startMs || !size || !movesCounted || !timeMs)
            return std::nullopt;
        game.startMs = *startMs;
        game.size = int(*size);
        game.movesCounted = int(*movesCounted);
        game.timeMs = *timeMs;
        const QJsonValue end = object_.value(QStringLiteral("endMs"));
        // Null means the game has not ended; a missing key is undefined, not null, and is refused.
        // An end equal to the start is accepted.
        if (!end.isNull()) {
            if (!(game.endMs = WholeNumber(end, latestMs_)) || *game.endMs < game.startMs)
                return Wrong(QStringLiteral("endMs"));
        }
        const QJsonValue number = object_.value(QStringLiteral("pictureNumber"));
        if (!number.isNull()) {
            const std::optional<std::int64_t> value = WholeNumber(number, INT32_MAX);
            if (!value)
                return Wrong(QStringLiteral("pictureNumber"));
            game.pictureNumber = int(*value);
        }
        const QJsonValue path = object_.value(QStringLiteral("picturePath"));
        const QJsonValue sha = object_.value(QStringLiteral("pictureSha256"));
        if (!path.isString())
            return Wrong(QStringLiteral("picturePath"));
        game.picturePath = path.toString();
        game.pictureSha256 = QByteArray::fromHex(sha.toString().toLatin1());
        // fromHex skips characters that are not hex digits, so the bytes are turned back and
        // compared: "zzab" decodes to one byte, returns as "ab" and is refused. Uppercase digits
        // pass. No hash at all is allowed; otherwise it must have SHA-256's 32 bytes.
        if (!sha.isString() || game.pictureSha256.toHex() != sha.toString().toLatin1().toLower()
            || (!game.pictureSha256.isEmpty() && game.pictureSha256.size() != 32))
            return Wrong(QStringLiteral("pictureSha256"));
        const QJsonValue board = object_.value(QStringLiteral("startBoard"));
        if (!board.isNull()) {
            if (!board.isArray())
                return Wrong(QStringLiteral("startBoard"));
            for (const QJsonValue tile : board.toArray()) {
                // The bound comes from the largest board, not this game's size, so a tile too high
                // for a smaller board is not caught at this step.
                const std::optional<std::int64_t> value = WholeNumber(tile, std::int64_t(MaxBoardSize) * MaxBoardSize);
                if (!value)
                    return Wrong(QStringLiteral("startBoard"));
                game.startBoard.append(int(*value));
            }
        }
        const std::optional<GameOutcome> outcome = OutcomeFromName(object_.value(QStringLiteral("outcome")).toString());
        if (!outcome)
            return Wrong(QStringLiteral("outcome"));
        game.outcome = *outcome;
        const QJsonValue hint = object_.value(QStringLiteral("hint"));
        if (!hint.isBool())
            return Wrong(QStringLiteral("hint"));
        game.hint = hint.toBool();
        const QJsonValue moves = object_.value(QStringLiteral("moves"));
        if (!moves.isArray())
            return Wrong(QStringLiteral("moves"));
        std::optional<QList<TimedMove>> read = ReadJournalMoves(moves.toArray());
        if (!read)
            return Wrong(QStringLiteral("moves"));
        game.moves = std::move(*read);
        // Missing in a file of version 1: a game without them.
        const QJsonValue seed = object_.value(QStringLiteral("shuffleSeed"));
        if (!seed.isNull() && !seed.isUndefined()) {
            const std::optional<std::int64_t> value = WholeNumber(seed, std::int64_t(ShuffleSeedMask));
            if (!value)
                return Wrong(QStringLiteral("shuffleSeed"));
            game.shuffleSeed = std::uint64_t(*value);
        }
        const QJsonValue day = object_.value(QStringLiteral("puzzleDay"));
        if (!day.isNull() && !day.isUndefined()) {
            game.puzzleDay = StrictDate(day);
            // The seed has to be read before this point: a day without one is refused just like a
            // malformed day.
            if (!game.puzzleDay || !game.shuffleSeed)
                return Wrong(QStringLiteral("puzzleDay"));
        }
        return game;
    }

    const QString& Error() const { return error_; }

private:
    std::optional<std::int64_t> Whole(const QString& key, std::int64_t most)
    {
        std::optional<std::int64_t> value = WholeNumber(object_.value(key), most);
        if (!value)
            Wrong(key);
        return value;
    }

    // Returning nullopt_t lets one statement record the error and end Read. A later call replaces
    // an earlier message.
    std::nullopt_t Wrong(const QString& key)
    {
        error_ = QCoreApplication::translate("JournalTransfer", "поле «%1» неверно или отсутствует").arg(key);
        return std::nullopt;
    }

    const QJsonObject& object_;
    std::int64_t latestMs_;
    QString error_;
};

// A refusal carries no games, which makes an import all or nothing: those read before the bad one
// are dropped.
ImportReading Refuse(const QString& error)
{
    return {{}, error};
}

ImportReading RefuseTooLarge()
{
    return Refuse(
        QCoreApplication::translate("JournalTransfer", "Файл журнала больше %1 МБ: такой файл игра не импортирует.")
            .arg(MostImportBytes >> 20));
}

// When a game of the file began, in UTC as the file keeps it, or "?".
QString StartText(const QJsonValue& start)
{
    // The limit is MostGameMs, not the import's own latest time, so a game refused for starting
    // too late still shows its date in the message.
    const std::optional<std::int64_t> ms = WholeNumber(start, MostGameMs);
    if (!ms)
        return QStringLiteral("?");
    return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss 'UTC'"));
}

} // namespace

QByteArray JournalToJson(const QList<JournalGame>& games)
{
    QJsonArray array;
    for (const JournalGame& game : games)
        array.append(GameToJson(game));
    const QJsonObject root{{QStringLiteral("format"), FormatName},
                           {QStringLiteral("version"), FormatVersion},
                           {QStringLiteral("games"), array}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray JournalToCsv(const QList<JournalGame>& games)
{
    // The column order must match `fields` below; nothing else ties a value to its heading.
    QString text = QStringLiteral("start,end,size,picture_number,picture_path,picture_sha256,start_board,outcome,"
                                  "moves_counted,time_ms,hint,moves,shuffle_seed,code,puzzle_day\r\n");
    for (const JournalGame& game : games) {
        QStringList board;
        for (const int tile : game.startBoard)
            board.append(QString::number(tile));
        QStringList moves;
        for (const TimedMove& timed : game.moves) {
            // A move becomes five parts, such as "1200 left 2 1 drag", and moves are joined by ";
            // ". Without commas or quotes in them, the cell needs no quoting.
            moves.append(QStringLiteral("%1 %2 %3 %4 %5")
                             .arg(timed.atMs)
                             .arg(KindNames[size_t(timed.move.kind)])
                             .arg(timed.move.line)
                             .arg(timed.move.cells)
                             .arg(SourceNames[size_t(timed.source)]));
        }
        // The code is derived from size and seed, and stays empty for a size that has no codes.
        // The JSON export omits it, since those two values are enough to rebuild it.
        const QStringList fields = {
            IsoTime(game.startMs),
            game.endMs ? IsoTime(*game.endMs) : QString(),
            QString::number(game.size),
            game.pictureNumber ? QString::number(*game.pictureNumber) : QString(),
            game.picturePath,
            QString::fromLatin1(game.pictureSha256.toHex()),
            board.join(QLatin1Char(' ')),
            OutcomeName(game.outcome),
            QString::number(game.movesCounted),
            QString::number(game.timeMs),
            game.hint ? QStringLiteral("1") : QStringLiteral("0"),
            moves.join(QStringLiteral("; ")),
            game.shuffleSeed ? QString::number(*game.shuffleSeed) : QString(),
            game.shuffleSeed && HasShuffleCode(game.size) ? ShuffleCodeText({game.size, *game.shuffleSeed}) : QString(),
            game.puzzleDay ? game.puzzleDay->toString(Qt::ISODate) : QString(),
        };
        QStringList cells;
        for (const QString& field : fields)
            cells.append(CsvField(field));
        text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

bool ExportJournal(const QString& path, const QList<JournalGame>& games, ExportFormat format)
{
    // The whole text is built in memory before the write begins. A format other than Json gives
    // CSV.
    return WriteFileAtomically(path, format == ExportFormat::Json ? JournalToJson(games) : JournalToCsv(games));
}

ImportReading ReadJournalJson(const QByteArray& contents, std::int64_t nowMs, const ImportProgress& progress)
{
    if (contents.size() > MostImportBytes)
        return RefuseTooLarge();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(contents, &parseError);
    const QJsonObject root = document.object();
    if (parseError.error != QJsonParseError::NoError || !document.isObject()
        || root.value(QStringLiteral("format")).toString() != FormatName)
        return Refuse(QCoreApplication::translate("JournalTransfer", "Это не журнал игр, выгруженный игрой."));
    const QJsonValue version = root.value(QStringLiteral("version"));
    // A version that is missing or not a number reads as 0, below the oldest. 1.5 lies within the
    // range, but toInt gives 0 for a fraction, so the last comparison refuses it.
    if (version.toDouble() < OldestFormatVersion || version.toDouble() > FormatVersion
        || version.toDouble() != double(version.toInt()))
        return Refuse(
            QCoreApplication::translate("JournalTransfer", "Версия журнала %1 не поддерживается этой версией игры.")
                .arg(version.toVariant().toString()));
    const QJsonValue games = root.value(QStringLiteral("games"));
    if (!games.isArray())
        return Refuse(QCoreApplication::translate("JournalTransfer", "Это не журнал игр, выгруженный игрой."));
    // A game begun on the player's tomorrow is still today somewhere.
    const std::int64_t latestMs = std::clamp<std::int64_t>(nowMs, 0, MostGameMs - DayMs) + DayMs;
    ImportReading reading;
    const QJsonArray array = games.toArray();
    for (qsizetype index = 0; index < array.size(); ++index) {
        // An entry that is not an object becomes an empty one and fails in Read: for a bare 7 the
        // message names timeMs and shows the start as "?".
        const QJsonObject object = array[index].toObject();
        GameReader reader(object, latestMs);
        std::optional<JournalGame> game = reader.Read();
        // Read's failures all go through Wrong, so Error is filled whenever there is no game. For
        // a game that was read, no text from CheckRecordedGame means it may be kept.
        std::optional<QString> error = game ? CheckRecordedGame(*game) : reader.Error();
        if (error) {
            return Refuse(QCoreApplication::translate("JournalTransfer",
                                                      "Игра %1 (начата %2) не может быть добавлена: %3.\r"
                                                      "Ни одна игра не добавлена.")
                              .arg(index + 1)
                              .arg(StartText(object.value(QStringLiteral("startMs"))), *error));
        }
        reading.games.append(std::move(*game));
        // Called once a game is accepted, with a count starting at 1. False cancels the import and
        // drops the games read so far; an empty callback is skipped.
        if (progress && !progress(index + 1, array.size()))
            return {{}, {}, true};
    }
    return reading;
}

ImportReading ReadJournalFile(const QString& path, std::int64_t nowMs, const ImportProgress& progress)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    // Only a regular file: a pipe or a device would block or never end.
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return Refuse(QCoreApplication::translate("JournalTransfer", "Не удалось прочитать файл %1").arg(shown));
    // Spares loading a file already over the limit. One that grows afterwards is cut one byte past
    // it, so ReadJournalJson still refuses it as too large; a cut at the limit itself would hide
    // the excess.
    if (file.size() > MostImportBytes)
        return RefuseTooLarge();
    // The file may grow while it is read: never more than one byte past the limit.
    const QByteArray contents = file.read(MostImportBytes + 1);
    // A failed read can still return the bytes it got first; without this test a cut-off file
    // would be reported as not being a journal.
    if (file.error() != QFileDevice::NoError)
        return Refuse(QCoreApplication::translate("JournalTransfer", "Не удалось прочитать файл %1").arg(shown));
    return ReadJournalJson(contents, nowMs, progress);
}

// One bad move refuses the whole list, since leaving it out would change the board for the moves
// after it.
std::optional<QList<TimedMove>> ReadJournalMoves(const QJsonArray& moves)
{
    QList<TimedMove> read;
    read.reserve(moves.size());
    std::int64_t previous = 0;
    for (const QJsonValue value : moves) {
        const QJsonObject move = value.toObject();
        const std::optional<std::int64_t> at = WholeNumber(move.value(QStringLiteral("atMs")), MostGameMs);
        const std::optional<int> kind = IndexOf(KindNames, move.value(QStringLiteral("kind")).toString());
        const std::optional<std::int64_t> line = WholeNumber(move.value(QStringLiteral("line")), MaxBoardSize);
        const std::optional<std::int64_t> cells = WholeNumber(move.value(QStringLiteral("cells")), INT32_MAX);
        const std::optional<int> source = IndexOf(SourceNames, move.value(QStringLiteral("source")).toString());
        // Times may repeat but not go back: 500, 500, 900 passes, while 500, 400 is refused. An
        // entry that is not an object has no fields and fails here too.
        if (!at || *at < previous || !kind || !line || !cells || !source)
            return std::nullopt;
        previous = *at;
        read.append({*at, Move{ShiftKind(*kind), int(*line), int(*cells)}, MoveSource(*source)});
    }
    return read;
}
