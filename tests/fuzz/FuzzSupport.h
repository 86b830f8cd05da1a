#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// A promise of the code under test that an input broke. It ends the process, so
// libFuzzer keeps the input as a crash and the replay test fails on it.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            FuzzCheckFailed(#condition, __FILE__, __LINE__);                                                           \
    } while (false)

[[noreturn]] void FuzzCheckFailed(const char* condition, const char* file, int line);

// An input cut into fields: each field ends at the next unit separator byte
// (0x1F), and the last field is all that is left. Hand-made seeds stay legible.
class FuzzFields {
public:
    FuzzFields(const uint8_t* data, size_t size);

    // The next field; empty once the input is used up.
    QByteArray Next();
    // Everything not taken yet, separators included.
    QByteArray Rest();

private:
    QByteArray data_;
    qsizetype pos_ = 0;
};

// The code under test needs an application object for its event loop, its
// threads' hand-over and the picture plugins; the replay test has its own.
void EnsureCoreApplication();

// A private folder of this process for the files a target writes and reads.
QString FuzzScratchFolder();

// Replaces the file `name` in FuzzScratchFolder() with `contents` and gives its path.
QString WriteScratchFile(const QString& name, const QByteArray& contents);
