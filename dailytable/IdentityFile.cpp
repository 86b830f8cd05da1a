#include "dailytable/IdentityFile.h"

#include "platform/store/AtomicFile.h"
#include "platform/store/DataFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <array>

namespace {

// "install <hex>\nsecret <hex>\n"; a real file is far below this.
constexpr qint64 MostFileBytes = 256;

// How long a copy of the game waits for another one making the identity; a
// request that cannot have it is not delivered and goes again later.
constexpr int LockWaitMs = 5000;

QString RandomHex()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    QByteArray bytes;
    for (const quint32 word : words)
        bytes += QByteArray::number(word, 16).rightJustified(8, '0');
    return QString::fromLatin1(bytes);
}

std::optional<InstallIdentity> ReadIdentity(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray contents = file.read(MostFileBytes + 1);
    if (contents.size() > MostFileBytes)
        return std::nullopt;
    const QList<QByteArray> lines = contents.split('\n');
    if (lines.size() != 3 || !lines[2].isEmpty() || !lines[0].startsWith("install ") || !lines[1].startsWith("secret "))
        return std::nullopt;
    InstallIdentity identity{QString::fromLatin1(lines[0].mid(8)), QString::fromLatin1(lines[1].mid(7))};
    if (!IsIdentityHex(identity.install) || !IsIdentityHex(identity.secret))
        return std::nullopt;
    return identity;
}

} // namespace

QString IdentityFilePath()
{
    return WindowsFolder() + QStringLiteral("table-identity");
}

InstallIdentity NewIdentity()
{
    return {RandomHex(), RandomHex()};
}

bool IsIdentityHex(const QString& text)
{
    if (text.size() != 32)
        return false;
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

std::optional<InstallIdentity> KeptIdentity(const QString& path)
{
    static QMutex making;
    const QMutexLocker lock(&making);
    if (std::optional<InstallIdentity> kept = ReadIdentity(path))
        return kept;
    // Two copies of the game needing it at the same first moment would each
    // make one, and the results sent under the identity overwritten could never
    // be removed: it is made under a lock file, and looked for again once the
    // lock is held.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return std::nullopt;
    QLockFile otherCopies(path + QStringLiteral(".lock"));
    if (!otherCopies.tryLock(LockWaitMs))
        return std::nullopt;
    if (std::optional<InstallIdentity> kept = ReadIdentity(path))
        return kept;
    const InstallIdentity made = NewIdentity();
    const QByteArray contents = "install " + made.install.toLatin1() + "\nsecret " + made.secret.toLatin1() + '\n';
    if (!WriteFileAtomically(path, contents, FileAccess::OwnerOnly))
        return std::nullopt;
    return made;
}
