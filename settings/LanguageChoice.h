#pragma once

#include "platform/Language.h"

// The language the game starts in: the player's stored choice (settings value
// "Язык", "ru" or "en"), else the system's, also when the settings store cannot
// be read.
Language StartLanguage();

// Installs the translations of `language`: the game's own texts and Qt's
// (dialog buttons and the file dialog). Every open window follows at once:
// each retranslates itself on the language change Qt sends it.
void ApplyLanguage(Language language);

// The player's choice from the menu: applied, then stored. A settings store that
// refuses the write throws (the player sees why) with the choice already in effect
// for this run.
void ChooseLanguage(Language language);
