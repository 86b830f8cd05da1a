/*
 * Turns a request body into a checked Submission, stopping at the first field that fails with a
 * reason for the player. ReadSubmission limits the size, parses the JSON, then takes install,
 * secret, name, version and moves in turn, each through its own check. ReadHexId also serves the
 * API's paths, query and header, so ids meet in one lower-case form wherever they arrive.
 */
#include "server/core/Submission.h"

#include "scores/journal/JournalTransfer.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr qsizetype HexIdLength = 32;

SubmissionReading Refuse(const QString& error)
{
    return {std::nullopt, error};
}

QString WrongField(const char* key)
{
    return QCoreApplication::translate("DailySubmission", "поле «%1» неверно или отсутствует")
        .arg(QLatin1StringView(key));
}

// A letter a name may not hold: it would break the table's lines or hide
// what is shown.
bool Unshowable(char32_t letter)
{
    const QChar::Category category = QChar::category(letter);
    return category == QChar::Other_Control || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph || category == QChar::Other_Surrogate
        || category == QChar::Other_NotAssigned;
}

// Space to tilde; an empty text passes.
bool PrintableAscii(const QString& text)
{
    for (const QChar letter : text) {
        if (letter.unicode() < 0x20 || letter.unicode() > 0x7e)
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> ReadHexId(const QString& text)
{
    if (text.size() != HexIdLength)
        return std::nullopt;
    // Compared by code, since QChar's own digit test would also take digits of other scripts.
    for (const QChar letter : text) {
        const char16_t code = letter.unicode();
        const bool hex
            = (code >= u'0' && code <= u'9') || (code >= u'a' && code <= u'f') || (code >= u'A' && code <= u'F');
        if (!hex)
            return std::nullopt;
    }
    return text.toLower();
}

std::optional<QString> ReadPlayerName(const QString& text)
{
    // Done before counting: an "e" followed by a combining acute accent becomes one letter, and a
    // name of spaces alone becomes empty and is refused.
    const QString name = text.trimmed().normalized(QString::NormalizationForm_C);
    const QList<uint> letters = name.toUcs4();
    if (letters.isEmpty() || letters.size() > MostNameLetters)
        return std::nullopt;
    for (const uint letter : letters) {
        if (Unshowable(char32_t(letter)))
            return std::nullopt;
    }
    return name;
}

SubmissionReading ReadSubmission(const QByteArray& body)
{
    // Shifting by 10 turns the 65536 bytes into the 64 KiB of the message.
    if (body.size() > MostSubmissionBytes)
        return Refuse(
            QCoreApplication::translate("DailySubmission", "запрос больше %1 КиБ").arg(MostSubmissionBytes >> 10));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // A JSON array parses without error, so isObject is tested as well.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return Refuse(QCoreApplication::translate("DailySubmission", "запрос не является объектом JSON"));
    const QJsonObject object = document.object();
    Submission submission;
    // A missing or non-string value becomes an empty string here, and the length test in ReadHexId
    // refuses it.
    const std::optional<QString> install = ReadHexId(object.value(QStringLiteral("install")).toString());
    if (!install)
        return Refuse(WrongField("install"));
    submission.install = *install;
    const std::optional<QString> secret = ReadHexId(object.value(QStringLiteral("secret")).toString());
    if (!secret)
        return Refuse(WrongField("secret"));
    submission.secret = *secret;
    const QJsonValue name = object.value(QStringLiteral("name"));
    const std::optional<QString> shown = ReadPlayerName(name.toString());
    if (!name.isString() || !shown)
        return Refuse(
            QCoreApplication::translate("DailySubmission", "имя должно состоять из 1–%1 символов без управляющих")
                .arg(MostNameLetters));
    submission.name = *shown;
    const QJsonValue version = object.value(QStringLiteral("version"));
    submission.version = version.toString();
    // An empty string passes the other two tests, so isString is what refuses a missing or numeric
    // version.
    if (!version.isString() || submission.version.size() > MostVersionLength || !PrintableAscii(submission.version))
        return Refuse(WrongField("version"));
    const QJsonValue moves = object.value(QStringLiteral("moves"));
    if (!moves.isArray())
        return Refuse(WrongField("moves"));
    const QJsonArray array = moves.toArray();
    // Counted before ReadJournalMoves is given them: 10000 moves pass, 10001 do not.
    if (array.size() > MostSubmissionMoves)
        return Refuse(QCoreApplication::translate("DailySubmission", "ходов больше %1").arg(MostSubmissionMoves));
    std::optional<QList<TimedMove>> read = ReadJournalMoves(array);
    if (!read)
        return Refuse(WrongField("moves"));
    submission.moves = std::move(*read);
    return {std::move(submission), QString()};
}
