/*
 * Turns game outcomes into their exported names and back through one table, and fingerprints a
 * picture file by hashing its bytes.
 */
#include "scores/journal/JournalGame.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

// Indexed by GameOutcome's number, so the order must follow the enum: Solved is 1 and finds
// "solved".
const std::array<QString, GameOutcomeCount> OutcomeNames = {
    QStringLiteral("open"),          QStringLiteral("solved"),          QStringLiteral("stopped"),
    QStringLiteral("level-changed"), QStringLiteral("picture-changed"), QStringLiteral("window-closed"),
};

} // namespace

QString OutcomeName(GameOutcome outcome)
{
    return OutcomeNames[size_t(outcome)];
}

std::optional<GameOutcome> OutcomeFromName(const QString& name)
{
    for (int index = 0; index < GameOutcomeCount; ++index) {
        if (OutcomeNames[size_t(index)] == name)
            return GameOutcome(index);
    }
    return std::nullopt;
}

QByteArray PictureFileSha256(const QString& path)
{
    // Only a regular file: a pipe or a device would block or never end.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read that fails midway also yields nothing, so a partly read file gets no hash.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}
