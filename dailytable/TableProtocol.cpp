#include "dailytable/TableProtocol.h"

#include "scores/journal/JournalTransfer.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace {

// The largest whole number a JSON number carries exactly.
constexpr double MostWholeNumber = 9007199254740992.0;

QByteArray Root(const QString& server)
{
    QByteArray root = server.trimmed().toUtf8();
    while (root.endsWith('/'))
        root.chop(1);
    return root;
}

QByteArray DayPath(const QString& server, QDate day, int size)
{
    return Root(server) + "/api/v1/daily/" + day.toString(Qt::ISODate).toLatin1() + '/' + QByteArray::number(size);
}

// Only hex digits go into an address: an identity from a tampered file must
// not change the path or the query.
QByteArray Hex(const QString& text)
{
    QByteArray hex;
    for (const QChar c : text) {
        if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))
            hex += char(c.unicode());
    }
    return hex;
}

std::optional<std::int64_t> WholeNumber(const QJsonValue& value, std::int64_t least)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::floor(number) || number < double(least) || number > MostWholeNumber)
        return std::nullopt;
    return std::int64_t(number);
}

// Text from the server as it may be shown: no control characters, at most
// `most` characters, never half of a surrogate pair.
QString ShownText(const QString& text, qsizetype most)
{
    QString shown;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            continue;
        shown += c;
    }
    shown = shown.trimmed();
    if (shown.size() > most) {
        qsizetype end = most;
        if (shown[end - 1].isHighSurrogate())
            --end;
        shown.truncate(end);
    }
    return shown;
}

std::optional<QJsonObject> AnswerObject(const HttpAnswer& answer)
{
    if (answer.body.size() > MostAnswerBytes)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(answer.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString ServerReason(const HttpAnswer& answer)
{
    const std::optional<QJsonObject> object = AnswerObject(answer);
    QString reason;
    if (object && (*object)[QStringLiteral("error")].isString())
        reason = ShownText((*object)[QStringLiteral("error")].toString(), MostReasonLength);
    if (reason.isEmpty())
        reason = QCoreApplication::translate("TableProtocol", "сервер таблицы ответил кодом %1").arg(*answer.status);
    return reason;
}

std::optional<DayTableRow> ReadRow(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const std::optional<std::int64_t> place = WholeNumber(object[QStringLiteral("place")], 1);
    const std::optional<std::int64_t> moves = WholeNumber(object[QStringLiteral("moves")], 0);
    const std::optional<std::int64_t> timeMs = WholeNumber(object[QStringLiteral("timeMs")], 0);
    const QJsonValue name = object[QStringLiteral("name")];
    if (!place || !moves || !timeMs || !name.isString())
        return std::nullopt;
    return DayTableRow{*place, ShownText(name.toString(), MostNameLength), *moves, *timeMs};
}

} // namespace

QString TableName(const QString& playerName)
{
    const QString name = ShownText(playerName, MostNameLength);
    return name.isEmpty() ? QCoreApplication::translate("TableProtocol", "Игрок") : name;
}

QByteArray ResultsUrl(const QString& server, QDate day, int size)
{
    return DayPath(server, day, size) + "/results";
}

QByteArray TableUrl(const QString& server, QDate day, int size, const QString& install)
{
    return DayPath(server, day, size) + "?limit=" + QByteArray::number(TableRowsAsked) + "&around=" + Hex(install);
}

QByteArray PlayerUrl(const QString& server, const QString& install)
{
    return Root(server) + "/api/v1/players/" + Hex(install);
}

QByteArray SubmissionBody(const InstallIdentity& identity, const QString& name, const QList<TimedMove>& moves)
{
    const QJsonObject body{
        {QStringLiteral("install"), identity.install},
        {QStringLiteral("secret"), identity.secret},
        {QStringLiteral("name"), name},
        {QStringLiteral("moves"), MovesToJson(moves)},
        {QStringLiteral("version"), QStringLiteral(PELMORA_VERSION)},
    };
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

TableSendAnswer ReadSendAnswer(const HttpAnswer& answer)
{
    TableSendAnswer read;
    if (!answer.status)
        return read;
    switch (*answer.status) {
    case 200:
    case 201: {
        read.kind = TableSendAnswer::Kind::Accepted;
        const std::optional<QJsonObject> object = AnswerObject(answer);
        if (object) {
            read.place = WholeNumber((*object)[QStringLiteral("place")], 1).value_or(0);
            read.solvers = WholeNumber((*object)[QStringLiteral("solvers")], 1).value_or(0);
        }
        // A place beyond the solvers is nonsense; neither is shown.
        if (read.place == 0 || read.solvers < read.place)
            read.place = read.solvers = 0;
        return read;
    }
    case 400:
    case 403:
    case 404:
    case 413:
    case 422:
        read.kind = TableSendAnswer::Kind::Refused;
        read.reason = ServerReason(answer);
        return read;
    default:
        return read;
    }
}

std::optional<DayTable> ReadTableAnswer(const HttpAnswer& answer, QDate day, int size)
{
    if (answer.status != 200)
        return std::nullopt;
    const std::optional<QJsonObject> object = AnswerObject(answer);
    if (!object)
        return std::nullopt;
    const QJsonValue date = (*object)[QStringLiteral("date")];
    const std::optional<std::int64_t> shownSize = WholeNumber((*object)[QStringLiteral("size")], 0);
    const std::optional<std::int64_t> solvers = WholeNumber((*object)[QStringLiteral("solvers")], 0);
    const QJsonValue rows = (*object)[QStringLiteral("rows")];
    if (!date.isString() || QDate::fromString(date.toString(), Qt::ISODate) != day || shownSize != size || !solvers
        || !rows.isArray())
        return std::nullopt;
    const QJsonArray rowArray = rows.toArray();
    if (rowArray.size() > MostTableRows)
        return std::nullopt;
    DayTable table;
    table.date = day;
    table.size = size;
    table.solvers = *solvers;
    for (const QJsonValueConstRef value : rowArray) {
        std::optional<DayTableRow> row = ReadRow(value);
        if (!row)
            return std::nullopt;
        table.rows.append(std::move(*row));
    }
    const QJsonValue you = (*object)[QStringLiteral("you")];
    if (!you.isUndefined() && !you.isNull()) {
        table.you = ReadRow(you);
        if (!table.you)
            return std::nullopt;
    }
    return table;
}

DeleteAnswer ReadDeleteAnswer(const HttpAnswer& answer)
{
    if (!answer.status)
        return {false, QCoreApplication::translate("TableProtocol", "Нет связи с сервером таблицы")};
    if (*answer.status == 200 || *answer.status == 204)
        return {true, QString()};
    return {false, ServerReason(answer)};
}
