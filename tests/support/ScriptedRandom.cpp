/*
 * Supplies repeatable numbers for shuffles, replayed from a list or drawn from a seeded engine,
 * and builds a shuffled board from the latter.
 */
#include "tests/support/ScriptedRandom.h"

ScriptedRandom::ScriptedRandom(QList<int> values) : values_(std::move(values)) {}

void ScriptedRandom::Reseed()
{
    ++reseeds;
    calls.append(QStringLiteral("reseed"));
}

int ScriptedRandom::Below(int bound)
{
    calls.append(QStringLiteral("below %1").arg(bound));
    // The list wraps round: with three values, draw number 3 takes index 0 again.
    const int value = values_.isEmpty() ? 0 : values_[draws % values_.size()];
    ++draws;
    return value % bound;
}

void SeededRandom::Reseed()
{
    engine_.seed(seed_);
}

int SeededRandom::Below(int bound)
{
    return int(engine_() % unsigned(bound));
}

BoardState GameShuffle(int n, unsigned seed)
{
    SeededRandom random(seed);
    BoardState state;
    state.Reset(n);
    Putanica(n, random, [&](int kind, int col, int row) { state.Shift(kind, col, row); });
    return state;
}
