/*
 * Tries the name itself, then numbered suffixes from 2 upwards, until one is free.
 */
#include "platform/UnusedName.h"

#include <QFileInfo>

QString UnusedName(const QString& name)
{
    QString unused = name;
    // exists() follows links and reports a dangling one as absent, so links are tested separately.
    for (int number = 2; QFileInfo::exists(unused) || QFileInfo(unused).isSymLink(); ++number)
        unused = name + QStringLiteral(".%1").arg(number);
    return unused;
}
