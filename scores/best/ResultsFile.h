#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QDate;

// The best-results file: one section per board size ("3" to "9"), one key per
// place ("0" the best to "9"), and as each value one fixed-width record, every
// byte XOR-ed with ResultsKeyByte so that the file is not legible as text.
//
// A record before scrambling:
//   points  positions 1-6    six digits, "999999" for an empty place
//   blank   position 7
//   name    positions 8-32   the player's name filled with blanks to 25
//   blank   position 33
//   date    positions 34-43  "dd.mm.yyyy", missing in an empty place
// A filled place is 43 bytes, an empty one 33. All fields are code page 1251.

// The key of the scramble. No byte that a record can hold (digits, blank, full
// stop, "?" and every letter of code page 1251) becomes NUL, CR or LF with it,
// and no digit and no blank becomes a blank, a tab or a quotation mark, so every
// record passes the INI file unharmed: a value is one line, and a reader strips
// blanks, tabs and quotes from its ends.
inline constexpr char ResultsKeyByte = 0x1C;

inline constexpr int ResultPlaceCount = 10;
inline constexpr int PointsLength = 6;
inline constexpr int NameLength = 25;
inline constexpr int DateLength = 10;

// The points of an empty place; they sort behind every real result.
inline constexpr char EmptyPoints[] = "999999";

// One place as the best-results table shows it.
struct ResultPlace {
    QByteArray points;
    QByteArray name;
    QByteArray date;

    friend bool operator==(const ResultPlace&, const ResultPlace&) = default;
};

// The points as they are stored: a whole number of moves from 1 to 999999 as six
// digits filled on the left with "0"; anything else (empty, blank, 0, not a whole
// number, more than 999999) as EmptyPoints.
QByteArray ResultPoints(const QByteArray& points);

// The record of a place, before scrambling: ResultPoints of the points, a blank,
// the name cut to 25 bytes and filled with blanks to 25, a blank and the date cut
// to 10 bytes. A byte of the name or the date that the key would turn into NUL,
// CR or LF (a control character, never a letter), and a last byte of the date
// that it would turn into a blank or a tab ("<" or a control character), becomes
// "?", so the record always reads back as written.
QByteArray EncodeResultRecord(const ResultPlace& place);

// The fields of a record at their fixed positions; each takes only what the
// record holds, so a short record gives short or empty fields.
ResultPlace DecodeResultRecord(const QByteArray& record);

// Reads place `place` (0 to 9) of board size `section` from the best-results file
// at `path`. A missing file, section or key gives three empty fields.
ResultPlace ReadResultPlace(const QString& path, const QByteArray& section, int place);

// Writes place `place` (0 to 9) of board size `section` to the best-results file
// at `path`, creating the file and the section as needed. Throws AppError
// "Unable to write to <path>" when the system refuses; the places written before
// stay written.
void WriteResultPlace(const QString& path, const QByteArray& section, int place, const ResultPlace& result);

// Writes places 0 to places.size() - 1 of board size `section` in one
// replacement of the file: a refused write (AppError "Unable to write to
// <path>") leaves every place as it was.
void WriteResultPlaces(const QString& path, const QByteArray& section, const QList<ResultPlace>& places);

// The row of a new result: `points` filled on the left with "0" to six digits,
// the name as typed in code page 1251 (a character it lacks becomes "?"), not
// filled, and `day` as "dd.mm.yyyy".
ResultPlace NewResultPlace(const QString& points, const QString& playerName, const QDate& day);
