/*
 * Pure list operations behind the recent pictures: they convert between the compact list and a
 * fixed row of stored places, and read or write no settings themselves.
 */
#include "pictures/RecentPictureList.h"

QStringList WithRecentPicture(const QStringList& list, const QString& file)
{
    // With A B C D E stored, choosing C gives C A B D E; choosing a new F gives F A B C D and E
    // drops out.
    QStringList recent{file};
    for (const QString& earlier : list) {
        if (recent.size() == RecentPictureCount)
            break;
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

QStringList RecentPicturesOfPlaces(const QStringList& places)
{
    QStringList recent;
    for (const QString& file : places) {
        if (recent.size() == RecentPictureCount)
            break;
        if (!file.isEmpty() && !recent.contains(file))
            recent.append(file);
    }
    return recent;
}

QStringList RecentPicturePlaces(const QStringList& list)
{
    QStringList places;
    // value() yields an empty string past the end, so A B becomes A, B and three empty places.
    for (int place = 0; place < RecentPictureCount; ++place)
        places.append(list.value(place));
    return places;
}
