#include "server/store/DatabaseUrl.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

// A libpq option Qt's driver passes on unquoted: a plain word for its name, and
// a value without the spaces, quotes and separators that would start another.
bool PlainOption(const QString& key, const QString& value)
{
    if (key.isEmpty() || value.isEmpty())
        return false;
    for (const QChar letter : key) {
        if (!(letter.isLower() && letter.unicode() < 0x80) && letter != QLatin1Char('_'))
            return false;
    }
    for (const QChar letter : value) {
        if (letter.unicode() <= 0x20 || letter.unicode() >= 0x7f || letter == QLatin1Char('\'')
            || letter == QLatin1Char('"') || letter == QLatin1Char(';') || letter == QLatin1Char('\\'))
            return false;
    }
    return true;
}

std::nullopt_t Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

std::optional<DatabaseUrl> ReadDatabaseUrl(const QString& text, QString* error)
{
    DatabaseUrl target;
    if (text.startsWith(QLatin1String("sqlite:"))) {
        target.path = text.mid(7);
        if (target.path.isEmpty())
            return Fail(error, QStringLiteral("sqlite: needs the database file's path"));
        return target;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres")))
        return Fail(error, QStringLiteral("not a database address: %1 (sqlite:PATH or postgresql://...)").arg(text));
    target.kind = DatabaseUrl::Kind::Postgresql;
    target.host = url.host();
    target.port = url.port();
    target.user = url.userName();
    target.password = url.password();
    target.database = url.path().mid(url.path().startsWith(QLatin1Char('/')) ? 1 : 0);
    QStringList options;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (!PlainOption(key, value))
            return Fail(error, QStringLiteral("not a connection option: %1=%2").arg(key, value));
        options.append(key + QLatin1Char('=') + value);
    }
    target.options = options.join(QLatin1Char(';'));
    return target;
}
