/*
 * Keeps INI values as text in the platform's profile functions: integers go through the string
 * pair in decimal, so a refused integer write throws the same AppError as a string write.
 */
#include "util/IniFiles.h"

#include "platform/AppError.h"
#include "platform/store/ProfileIni.h"

#include <QCoreApplication>

QByteArray IniReadString(const QString& fileName, const QByteArray& section, const QByteArray& key,
                         const QByteArray& defaultValue)
{
    return ReadProfileString(fileName, section, key, defaultValue);
}

void IniWriteString(const QString& fileName, const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    if (!WriteProfileString(fileName, section, key, value))
        throw AppError(QCoreApplication::translate("IniFiles", "Unable to write to %1").arg(fileName));
}

int IniReadInteger(const QString& fileName, const QByteArray& section, const QByteArray& key, int defaultValue)
{
    bool ok = false;
    // The empty default makes an absent key fail the conversion just as text such as "12abc" does,
    // and both then give `defaultValue`.
    const int value = IniReadString(fileName, section, key, QByteArray()).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

void IniWriteInteger(const QString& fileName, const QByteArray& section, const QByteArray& key, int value)
{
    IniWriteString(fileName, section, key, QByteArray::number(value));
}
