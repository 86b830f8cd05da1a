/*
 * Shared helpers for the fuzz targets: they cut an input into fields, report a broken check, and
 * provide the application object and the scratch folder. These last two are function-local
 * statics, made on first use and kept for later inputs.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

void FuzzCheckFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: broken promise: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

FuzzFields::FuzzFields(const uint8_t* data, size_t size) : data_(reinterpret_cast<const char*>(data), qsizetype(size))
{
}

QByteArray FuzzFields::Next()
{
    const qsizetype end = data_.indexOf('\x1F', pos_);
    // With no separator left, Rest() also moves pos_ to the end: "a", 0x1F, "b" gives "a", then
    // "b", then empty fields.
    if (end < 0)
        return Rest();
    const QByteArray field = data_.mid(pos_, end - pos_);
    pos_ = end + 1;
    return field;
}

QByteArray FuzzFields::Rest()
{
    const QByteArray rest = data_.mid(pos_);
    pos_ = data_.size();
    return rest;
}

void EnsureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "pelmora-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

QString FuzzScratchFolder()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        FuzzCheckFailed("a scratch folder can be made", __FILE__, __LINE__);
    return folder.path() + QLatin1Char('/');
}

QString WriteScratchFile(const QString& name, const QByteArray& contents)
{
    const QString path = FuzzScratchFolder() + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
        FuzzCheckFailed("the scratch file can be written", __FILE__, __LINE__);
    return path;
}
