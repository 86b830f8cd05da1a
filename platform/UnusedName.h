#pragma once

#include <QString>

// `name` when no file, folder or link (a dangling one too) has it, else the first
// of "<name>.2", "<name>.3", ... that none has: a file moved there hides nothing.
QString UnusedName(const QString& name);
