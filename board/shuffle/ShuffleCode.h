#pragma once

#include "board/shuffle/SeededShuffle.h"

#include <QString>

#include <optional>

// One shuffle: the board size and the seed its shuffle is made from.
struct Shuffle {
    int size = 3;
    ShuffleSeed seed = 0;

    friend bool operator==(const Shuffle&, const Shuffle&) = default;
};

// A code names its board size in one digit: the sizes of the menu.
constexpr int SmallestCodeSize = 3;
constexpr int LargestCodeSize = 9;
bool HasShuffleCode(int size);

// The shuffle's code, "N-XXXX-XXXX": the board size, the seed as seven Crockford
// base32 characters (0-9 and the letters but I, L, O and U), most significant
// first, and a check character. For a size HasShuffleCode accepts.
//
// The check: the nine characters' values v0..v8 (size, seed, check) are read as
// elements of the field of 32 elements (polynomials over GF(2) modulo
// x^5 + x^2 + 1), and a code is whole when v0·a^8 + v1·a^7 + ... + v8 = 0 with
// a = x. One wrong character, at place i and off by e != 0, changes the sum by
// a^(8-i)·e, which is never 0 in a field; two neighbours u != w swapped change it
// by a^(7-i)·(a + 1)·(u + w), never 0 either. So both typos are always caught.
QString ShuffleCodeText(const Shuffle& shuffle);

enum class ShuffleCodeError { None, Character, Length, Size, Check };

struct ShuffleCodeReading {
    std::optional<Shuffle> shuffle;
    ShuffleCodeError error = ShuffleCodeError::None;
    // What is wrong with the text, in the player's language; empty for a code.
    QString message;
};

// A code as a player types it: Latin letters of either case and digits, O read
// as 0 and I or L as 1, dashes and spaces anywhere or nowhere. Any other
// character is wrong, also one that Unicode would upper-case into a code letter.
ShuffleCodeReading ReadShuffleCode(const QString& text);
