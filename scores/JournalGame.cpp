/*
 * Translates game outcomes to names and back through one table indexed by the enum's value, so the
 * table must keep the order of GameOutcome.
 */
#include "scores/JournalGame.h"

#include <array>

namespace {

const std::array<QString, GameOutcomeCount> OutcomeNames = {
    QStringLiteral("open"),          QStringLiteral("solved"),         QStringLiteral("stopped"),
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
        // The match is exact, including case; an unknown name gives nothing.
        if (OutcomeNames[size_t(index)] == name)
            return GameOutcome(index);
    }
    return std::nullopt;
}
