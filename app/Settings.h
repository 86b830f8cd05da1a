#pragma once

#include <QString>

// The game's per-user settings: HKEY_CURRENT_USER\<keyPath>\<section>, one value a
// name. Each call opens the store, does one read or write and closes it again.
inline const QString SettingsKeyPath = QStringLiteral("SoftWare\\Tandrel");

void RegWriteString(const QString& section, const QString& name, const QString& value,
                    const QString& keyPath = SettingsKeyPath);
QString RegReadString(const QString& section, const QString& name, const QString& defaultValue,
                      const QString& keyPath = SettingsKeyPath);
void RegWriteInteger(const QString& section, const QString& name, int value,
                     const QString& keyPath = SettingsKeyPath);
int RegReadInteger(const QString& section, const QString& name, int defaultValue,
                   const QString& keyPath = SettingsKeyPath);

enum class RegistryRoot { CurrentUser, LocalMachine };

// One value as text; never throws: "!Ошибка" when the key cannot be opened, "?"
// when the value cannot be read.
QString RegReadValueText(RegistryRoot root, const QString& keyPath, const QString& valueName);
