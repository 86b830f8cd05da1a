#pragma once

#include <QString>

// The two parts of a banner address that the fetch needs.
struct TUrlParts {
    QString Host; // host name, without any "/"; may hold a ":port", which never connects
    QString Path; // object path, beginning with "/" when the address had one
};

// Splits an address of the banner site. Only "http://" (in any letter case) is
// recognised as a scheme and dropped; the host is everything up to the first "/",
// the path everything from it. An address without "/" gives an empty host and the
// whole text as the path, so that a fetch of it fails.
TUrlParts SplitURL(const QString& address);
