/*
 * Hashes a secret's UTF-8 bytes into 64 lowercase hex characters and compares such values.
 */
#include "server/store/SecretHash.h"

#include <QCryptographicHash>

QByteArray SecretHash(const QString& secret)
{
    return QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex();
}

bool SameHash(const QByteArray& one, const QByteArray& other)
{
    if (one.size() != other.size())
        return false;
    unsigned char difference = 0;
    // Differing bits gather in one byte, with no early exit at a mismatch.
    for (qsizetype index = 0; index < one.size(); ++index)
        difference |= static_cast<unsigned char>(one[index] ^ other[index]);
    return difference == 0;
}
