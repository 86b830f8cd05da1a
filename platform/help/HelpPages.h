#pragma once

#include <QUrl>

// The pages of the help document: a contents page and numbered topics, in
// Russian and in English. The help shows those of the language the game speaks
// now (Language.h).

QUrl HelpContentsUrl();
QUrl HelpTopicUrl(int context);

// Whether the help has a topic with this context number, in any language.
bool HelpTopicExists(int context);

// The same page of the help in the language the game speaks now; the page itself
// when it has no translation, nothing when it is no page of the help.
QUrl HelpPageInCurrentLanguage(const QUrl& page);
