/*
 * Writes bytes to a hidden temporary file beside the target, flushes and closes it, then renames
 * it over the target and flushes the folder. The order matters: a rename before the flush could
 * put a name on data that is not yet on the disk.
 */
#include "platform/store/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One write may take only part of the bytes, so the loop goes on from where the last one stopped.
bool WriteAll(int fd, const QByteArray& contents)
{
    const char* data = contents.constData();
    qsizetype left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            // A signal interrupted the call before anything was written; the same bytes are tried
            // again.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The rename changes the folder, so the folder is flushed too. Failure is ignored: the new file is
// already in place.
void SyncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& contents, FileAccess access)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        return false;

    // For "temp.ini" this gives "/.temp.ini.XXXXXX" in the same folder, since a rename cannot
    // cross file systems. mkstemp overwrites the X's, so pattern then holds the real name.
    QByteArray pattern = QFile::encodeName(folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;

    // mkstemp makes the file private; a settings or results file keeps the usual
    // permissions of a file the user created.
    if (access == FileAccess::Usual) {
        // The mask can only be read by setting it; 022 gives 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }

    const bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
    // Closed even after a failed write, so the descriptor is not leaked.
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed || ::rename(pattern.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
        ::unlink(pattern.constData());
        return false;
    }
    SyncFolder(QFile::encodeName(folder));
    return true;
}
