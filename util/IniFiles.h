#pragma once

#include <QByteArray>
#include <QString>

// One read or one write of a profile INI file each. A bare file name (no folder)
// means a file in WindowsFolder(). Sections, keys and values are code page 1251
// bytes. Writes throw AppError "Unable to write to %s" when refused; reads never
// fail and give the default for a missing file, section or key.
QByteArray IniReadString(const QString& fileName, const QByteArray& section, const QByteArray& key,
                         const QByteArray& defaultValue);
void IniWriteString(const QString& fileName, const QByteArray& section, const QByteArray& key, const QByteArray& value);
int IniReadInteger(const QString& fileName, const QByteArray& section, const QByteArray& key, int defaultValue);
void IniWriteInteger(const QString& fileName, const QByteArray& section, const QByteArray& key, int value);
