#include "banner/ShortDate.h"

QString ShortDateText(QDate date, const QLocale& locale)
{
    return locale.toString(date, locale.dateFormat(QLocale::ShortFormat));
}

QDate ShortTextToDate(const QString& text, const QLocale& locale, QDate today)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const QDate date = locale.toDate(text, format);
    if (!date.isValid() || format.contains(QStringLiteral("yyyy")) || !format.contains(QStringLiteral("yy")))
        return date;
    // Qt reads "yy" as 19yy; move it by whole centuries to within 50 years of today (the past wins a tie).
    const int centuries = (today.year() - date.year() + 49) / 100;
    return date.addYears(centuries * 100);
}
