/*
 * Builds the recent pictures as new lists, newest first, leaving the caller's list unchanged, and
 * names the stored value of a place.
 */
#include "app/RecentPictureList.h"

QStringList WithRecentPicture(const QStringList& list, const QString& file)
{
    QStringList recent{file};
    for (const QString& earlier : list) {
        if (recent.size() == RecentPictureCount)
            break;
        // Choosing B from A, B, C gives B, A, C.
        if (earlier != file)
            recent.append(earlier);
    }
    return recent;
}

QStringList WithoutRecentPicture(const QStringList& list, const QString& file)
{
    QStringList recent = list;
    recent.removeAll(file);
    return recent;
}

QString RecentPictureValue(int place)
{
    return QStringLiteral("Последний%1").arg(place + 1);
}
