#pragma once

#include <QString>

// The addresses the game points at. Each comes from the build (a packager's
// choice) unless the settings store, section "Pelmora", holds a value of its
// own; a stored value that is blank or not a plain host name, mail address or
// web address (util/PlainAddress.h) counts as none.

// Value names in the settings store.
inline const QString HomeHostValue = QStringLiteral("HomeHost");
inline const QString AuthorMailValue = QStringLiteral("AuthorMail");
inline const QString BannerSiteValue = QStringLiteral("BannerSite");

// "http://" + the home page's host + "/pelmora.html".
QString HomePageAddress();

// "mailto:" + the author's mail address + "?subject=Пельмора".
QString AuthorMailLink();

// The root address of the banner site, always ending with "/".
QString BannerSiteRoot();
