#include "banner/SplitUrl.h"

TUrlParts SplitURL(const QString& address)
{
    static const QString Scheme = QStringLiteral("http://");
    QString rest = address;
    if (rest.startsWith(Scheme, Qt::CaseInsensitive))
        rest.remove(0, Scheme.size());

    const qsizetype slash = rest.indexOf(u'/');
    if (slash < 0)
        return {QString(), rest};
    return {rest.left(slash), rest.mid(slash)};
}
