#pragma once

#include <QString>

// The best-results file keeps names in code page 1251, where a letter outside
// it becomes "?". When the name just entered has such letters, a message box
// tells the player so and shows the name as it will be stored; the result is
// then stored all the same.
void WarnOfUnstorableLetters(const QString& name);
