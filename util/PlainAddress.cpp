/*
 * Judges host, mail and web addresses by their form alone, with no lookup: the mail and web checks
 * cut out the host part and hand it on, so one label pattern decides for all three.
 */
#include "util/PlainAddress.h"

#include <QRegularExpression>

namespace {

bool IsPort(QStringView text)
{
    // Five digits at most keep `port` at 99999 or below, so the sum cannot overflow before the
    // range check.
    if (text.isEmpty() || text.size() > 5)
        return false;
    int port = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        port = port * 10 + (c.unicode() - u'0');
    }
    return port >= 1 && port <= 65535;
}

bool IsHostLabels(QStringView text)
{
    static const QRegularExpression labels(QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    return labels.match(text.toString()).hasMatch();
}

bool IsForbiddenInMail(QChar c)
{
    static const QString forbidden = QStringLiteral("?&%#,;<>\\/:\"'`");
    return c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
        || forbidden.contains(c);
}

} // namespace

bool IsPlainHostName(const QString& text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return IsHostLabels(text);
    return IsHostLabels(QStringView(text).left(colon)) && IsPort(QStringView(text).mid(colon + 1));
}

bool IsPlainMailAddress(const QString& text)
{
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    // `at <= 0` refuses both a missing "@" (-1) and an empty local part (0).
    if (at <= 0 || text.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    for (const QChar c : QStringView(text).left(at)) {
        if (IsForbiddenInMail(c))
            return false;
    }
    return IsHostLabels(QStringView(text).mid(at + 1));
}

bool IsPlainWebAddress(const QString& text)
{
    // The first group takes everything up to the path, so "user@host" reaches IsPlainHostName
    // whole and fails there on the "@".
    static const QRegularExpression address(QStringLiteral("^https?://([^/]*)(/[A-Za-z0-9._~/-]*)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = address.match(text);
    return match.hasMatch() && IsPlainHostName(match.captured(1));
}
