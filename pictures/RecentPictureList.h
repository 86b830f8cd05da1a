#pragma once

#include <QString>
#include <QStringList>

// The picture files the player chose last, most recent first.
inline constexpr int RecentPictureCount = 5;

// `file` put in front of `list`, any earlier place of it dropped, cut to
// RecentPictureCount files.
QStringList WithRecentPicture(const QStringList& list, const QString& file);

// `list` without `file`.
QStringList WithoutRecentPicture(const QStringList& list, const QString& file);

// The settings-store value of place `place` (0 for the most recent):
// "Последний1" to "Последний5".
QString RecentPictureValue(int place);

// The list the stored places hold, most recent place first: empty places and
// repeats of an earlier place skipped.
QStringList RecentPicturesOfPlaces(const QStringList& places);

// The RecentPictureCount places that store `list`: its files first, compacted,
// then empty places.
QStringList RecentPicturePlaces(const QStringList& list);
