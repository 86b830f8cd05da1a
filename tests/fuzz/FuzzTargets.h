#pragma once

#include <cstddef>
#include <cstdint>

// The body of every fuzz target. libFuzzer calls one through its entry point, the
// replay test calls each on its seeds and on the inputs that once broke it. A
// broken promise ends the process (FUZZ_CHECK); the result is always 0.

// Fields: section, key, value, then the INI file.
int FuzzProfileIni(const uint8_t* data, size_t size);
// Fields: section name, then the text file.
int FuzzReadTextSection(const uint8_t* data, size_t size);
// Fields: points, name and date of a new result, then the best-results INI file.
int FuzzResults(const uint8_t* data, size_t size);
// The whole input is the address, as UTF-8.
int FuzzSplitUrl(const uint8_t* data, size_t size);
// The whole input is what the server answers to the fetch's request.
int FuzzHttpResponse(const uint8_t* data, size_t size);
// The whole input is the registry store file.
int FuzzRegistryStore(const uint8_t* data, size_t size);
// The whole input is the picture file.
int FuzzPicture(const uint8_t* data, size_t size);
// Fields: board size, moment, moves and seconds (each hashed into range) and a
// hint (any byte), then the statistics file.
int FuzzStats(const uint8_t* data, size_t size);
// Fields: board size (decimal), start board (a byte a cell), then the moves
// column, written into a game's row of a journal that is then read.
int FuzzJournalRow(const uint8_t* data, size_t size);
// The whole input is a journal file to import (JSON; the game imports no CSV).
int FuzzJournalImport(const uint8_t* data, size_t size);
// Fields: the day (YYYY-MM-DD), the board size (decimal), then the body of a
// solve sent to the day's table, on 17 December 2026.
int FuzzSubmission(const uint8_t* data, size_t size);
