#include "settings/Settings.h"

#include "platform/AppError.h"
#include "platform/OwnerName.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DataFolders.h"
#include "platform/store/RegistryStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <climits>
#include <exception>
#include <optional>

namespace {

// Shown as the player's default name when the owner's key cannot be opened.
QString KeyNotOpened()
{
    return QCoreApplication::translate("Settings", "!Ошибка");
}

const QString ValueNotRead = QStringLiteral("?");

// What RegReadValueText can take: 260 bytes, the terminating zero included, one
// byte a character in the game's code page.
constexpr qsizetype ValueBufferSize = 260;

QString StoreFile()
{
    return SettingsFolder() + QStringLiteral("registry.reg");
}

QString CreateKeyError(const QString& key)
{
    return QCoreApplication::translate("Settings", "Failed to create key %1").arg(key);
}

// A missing file is a registry with no keys yet. A file that cannot be read or is
// damaged is reported rather than treated as empty, since the next write would
// otherwise replace everything in it.
RegistryStore LoadStore(const QString& file)
{
    if (!QFileInfo::exists(file))
        return {};
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(QCoreApplication::translate("Settings", "Cannot open file %1").arg(file));
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw AppError(QCoreApplication::translate("Settings", "Cannot open file %1").arg(file));
    return ParseRegistryStore(bytes, file);
}

QString SectionPath(const QString& keyPath, const QString& section)
{
    return RegistryStore::NormalizePath(keyPath + u'\\' + section);
}

// Registry strings end at their first zero character.
QString UpToFirstZero(const QString& text)
{
    return text.left(text.indexOf(QChar(u'\0')));
}

// The stored text of a setting; nothing when its section or the value is missing.
std::optional<QString> ReadSetting(const QString& section, const QString& name, const QString& keyPath)
{
    const QString file = StoreFile();
    RegistryStore store = LoadStore(file);
    const QString key = RegistryStore::NormalizePath(keyPath);
    // Opening the settings key creates it, for a read as well. When the folder is
    // read-only the read still goes on: the key is then empty and defaults apply.
    if (!store.hasKey(key) && store.createKey(key))
        WriteFileAtomically(file, RenderRegistryStore(store));

    const RegistryKey* sectionKey = store.key(SectionPath(key, section));
    const RegistryValue* value = sectionKey ? sectionKey->value(name) : nullptr;
    if (!value)
        return std::nullopt;
    if (value->type != RegistryValueType::Text)
        throw AppError(QCoreApplication::translate("Settings", "Invalid data type for '%1'").arg(name));
    return UpToFirstZero(value->text);
}

// Text to integer as the run time's conversion does it: leading spaces, an
// optional sign, then decimal digits to the end. Anything else, and a number
// outside 32 bits, gives the default.
int TextToInt(const QString& text, int defaultValue)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return defaultValue;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return defaultValue;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > qint64(INT_MAX) + 1)
            return defaultValue;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    return value > INT_MAX ? defaultValue : static_cast<int>(value);
}

QString ValueText(const RegistryValue& value)
{
    if (value.type == RegistryValueType::Dword)
        return QString::number(value.number);
    if (value.text.toUcs4().size() + 1 > ValueBufferSize)
        return ValueNotRead;
    return value.text;
}

// This system has no machine registry. Its stand-in holds the one key that the
// game reads, SOFTWARE\Microsoft\Windows\CurrentVersion (with its parent keys,
// empty), and in it the one text value RegisteredOwner: the current user's full
// name. A user unknown to the user database has no owner value.
QString ReadLocalMachine(const QString& keyPath, const QString& valueName)
{
    static const QStringList ownerKey = {QStringLiteral("SOFTWARE"), QStringLiteral("Microsoft"),
                                         QStringLiteral("Windows"), QStringLiteral("CurrentVersion")};
    const QStringList wanted = keyPath.split(u'\\', Qt::SkipEmptyParts);
    if (wanted.size() > ownerKey.size())
        return KeyNotOpened();
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (wanted[i].compare(ownerKey[i], Qt::CaseInsensitive) != 0)
            return KeyNotOpened();
    }
    if (wanted.size() < ownerKey.size()
        || valueName.compare(QLatin1String("RegisteredOwner"), Qt::CaseInsensitive) != 0)
        return ValueNotRead;
    const QString owner = OwnerName();
    if (owner.isEmpty())
        return ValueNotRead;
    return ValueText(RegistryValue{valueName, RegistryValueType::Text, owner, 0});
}

QString ReadCurrentUser(const QString& keyPath, const QString& valueName)
{
    RegistryStore store;
    try {
        store = LoadStore(StoreFile());
    } catch (const std::exception&) {
        return KeyNotOpened();
    }
    const QString path = RegistryStore::NormalizePath(keyPath);
    if (!store.hasKey(path))
        return KeyNotOpened();
    const RegistryKey* key = store.key(path);
    const RegistryValue* value = key ? key->value(valueName) : nullptr;
    return value ? ValueText(*value) : ValueNotRead;
}

} // namespace

void RegWriteString(const QString& section, const QString& name, const QString& value, const QString& keyPath)
{
    RegWriteStrings(section, {{name, value}}, keyPath);
}

void RegWriteStrings(const QString& section, const QList<std::pair<QString, QString>>& values, const QString& keyPath)
{
    if (values.isEmpty())
        return;
    const QString file = StoreFile();
    RegistryStore store = LoadStore(file);
    const QString key = RegistryStore::NormalizePath(keyPath);
    const QString sectionPath = SectionPath(key, section);

    // The registry creates the settings key, then the section, then sets the
    // value; a refused write is reported as the first of those steps it stops.
    QString failure = QCoreApplication::translate("Settings", "Failed to set data for '%1'").arg(values.first().first);
    if (!store.hasKey(key))
        failure = CreateKeyError(keyPath);
    else if (!store.hasKey(sectionPath))
        failure = CreateKeyError(section);

    if (!store.hasKey(key) && !store.createKey(key))
        throw AppError(CreateKeyError(keyPath));
    RegistryKey* target = store.createKey(sectionPath);
    if (!target)
        throw AppError(CreateKeyError(section));
    for (const auto& [name, text] : values)
        target->setValue(RegistryValue{name, RegistryValueType::Text, UpToFirstZero(text), 0});
    if (!WriteFileAtomically(file, RenderRegistryStore(store)))
        throw AppError(failure);
}

QString RegReadString(const QString& section, const QString& name, const QString& defaultValue, const QString& keyPath)
{
    return ReadSetting(section, name, keyPath).value_or(defaultValue);
}

void RegWriteInteger(const QString& section, const QString& name, int value, const QString& keyPath)
{
    RegWriteString(section, name, QString::number(value), keyPath);
}

int RegReadInteger(const QString& section, const QString& name, int defaultValue, const QString& keyPath)
{
    const std::optional<QString> text = ReadSetting(section, name, keyPath);
    return text ? TextToInt(*text, defaultValue) : defaultValue;
}

std::optional<SetAsideSettings> SetAsideUnreadableSettings()
{
    const QString file = StoreFile();
    try {
        LoadStore(file);
        return std::nullopt;
    } catch (const AppError&) {
        QString movedTo = file + QStringLiteral(".bad");
        for (int number = 1; QFileInfo::exists(movedTo) || QFileInfo(movedTo).isSymLink(); ++number)
            movedTo = file + QStringLiteral(".bad.") + QString::number(number);
        if (!QFile::rename(file, movedTo))
            throw;
        return SetAsideSettings{file, movedTo};
    }
}

QString RegReadValueText(RegistryRoot root, const QString& keyPath, const QString& valueName)
{
    if (root == RegistryRoot::LocalMachine)
        return ReadLocalMachine(keyPath, valueName);
    return ReadCurrentUser(keyPath, valueName);
}
