#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// Dates as the player's locale writes them in its short form (the form of the
// banner's "дата" key in "temp.ini").

QString ShortDateText(QDate date, const QLocale& locale);

// The date a short-form text names, or an invalid date when the text does not
// read in that form. A two-digit year is taken as the year with those last digits nearest
// to `today`, so that "12.05.26" is 2026 and not 1926.
QDate ShortTextToDate(const QString& text, const QLocale& locale, QDate today);
