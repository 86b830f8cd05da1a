#pragma once

#include <QByteArray>
#include <QString>

// What the server keeps of an install's secret: its SHA-256, in hex. The
// secret itself is never stored.
QByteArray SecretHash(const QString& secret);

// Whether two hashes are the same, in a time that does not tell how much of
// them is.
bool SameHash(const QByteArray& one, const QByteArray& other);
