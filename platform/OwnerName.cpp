/*
 * Looks up the current user in the system user database and takes a displayable name from the
 * entry. A failed lookup and a missing entry both give an empty string.
 */
#include "platform/OwnerName.h"

#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

QString OwnerNameFromEntry(const QByteArray& gecos, const QByteArray& loginName)
{
    // "Player One,Room 5" gives "Player One"; ",Room 5" has an empty first field and gives the
    // login name.
    const qsizetype comma = gecos.indexOf(',');
    const QString fullName = QString::fromLocal8Bit(comma < 0 ? gecos : gecos.left(comma)).trimmed();
    return fullName.isEmpty() ? QString::fromLocal8Bit(loginName) : fullName;
}

QString OwnerName()
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system states no size; 16384 bytes are then the start.
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    // Directory services can return entries longer than the suggested size.
    constexpr size_t LargestBuffer = 1 << 20;
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        // From 16384 bytes, six doublings reach the limit of 1048576; a further ERANGE then counts
        // as failure, so the loop ends.
        if (error == ERANGE && buffer.size() < LargestBuffer) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found)
            return {};
        // The entry's strings point into the buffer, so they are copied before it is released.
        return OwnerNameFromEntry(QByteArray(found->pw_gecos ? found->pw_gecos : ""),
                                  QByteArray(found->pw_name ? found->pw_name : ""));
    }
}
