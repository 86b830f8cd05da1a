#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The game's per-user settings: HKEY_CURRENT_USER\<keyPath>\<section>, one value a
// name. Each call opens the store, does one read or write and closes it again.
inline const QString SettingsKeyPath = QStringLiteral("SoftWare\\Tandrel");

void RegWriteString(const QString& section, const QString& name, const QString& value,
                    const QString& keyPath = SettingsKeyPath);
// Several text values of one section, given as (name, text) pairs, in one
// replacement of the settings file: all of them are stored or none. A refusal
// names the first value.
void RegWriteStrings(const QString& section, const QList<std::pair<QString, QString>>& values,
                     const QString& keyPath = SettingsKeyPath);
QString RegReadString(const QString& section, const QString& name, const QString& defaultValue,
                      const QString& keyPath = SettingsKeyPath);
void RegWriteInteger(const QString& section, const QString& name, int value, const QString& keyPath = SettingsKeyPath);
int RegReadInteger(const QString& section, const QString& name, int defaultValue,
                   const QString& keyPath = SettingsKeyPath);

enum class RegistryRoot { CurrentUser, LocalMachine };

// One value as text; never throws: "!Ошибка" when the key cannot be opened, "?"
// when the value cannot be read.
QString RegReadValueText(RegistryRoot root, const QString& keyPath, const QString& valueName);

// A settings file that cannot be read, moved aside so that the game starts with
// the defaults and writes a fresh file on its next change.
struct SetAsideSettings {
    QString file;    // where the settings are kept
    QString movedTo; // the damaged file's new name
};

// At start: moves a settings file that exists but cannot be read to
// "<file>.bad", or "<file>.bad.1", ".2", ... when that name is taken; nothing is
// ever deleted. Nothing when the file is missing or reads well. Throws the
// reading error when the file cannot be moved either.
std::optional<SetAsideSettings> SetAsideUnreadableSettings();
