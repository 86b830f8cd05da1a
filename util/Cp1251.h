#pragma once

#include <QByteArray>
#include <QString>

// Files and INI values of the game are byte strings in the Windows Russian code
// page (1251); the window shows Unicode. A character with no place in the code
// page becomes "?".
QByteArray ToCp1251(const QString& text);
QString FromCp1251(const QByteArray& bytes);

// Whether every character of `text` has a place in the code page.
bool FitsCp1251(const QString& text);
