#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

// The per-user registry of the game kept as one text file in the Windows
// registry export format, UTF-8:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\SoftWare\Tandrel\Pelmora]
//   "Уровень"="7"
//   "Count"=dword:0000002a
//   @="the key's default value"
//
// Quoted names and texts escape "\" as \\ and the quote as \". So that any file
// path survives a round trip, a line feed is written as \n and a carriage return
// as \r (regedit itself cannot store those characters in this format). Blank
// lines and ";" comment lines are skipped when reading and not written back.
// Only keys under HKEY_CURRENT_USER are held, and only text (registry type 1)
// and 32-bit number (type 4) values.
//
// Key paths here are relative to HKEY_CURRENT_USER, components joined by one
// "\" (see NormalizePath); the empty path is the root itself. Keys and value
// names match without regard to case, as in the registry, and keep the
// spelling they were created with.

enum class RegistryValueType { Text = 1, Dword = 4 };

struct RegistryValue {
    QString name; // empty for the key's default value, written "@"
    RegistryValueType type = RegistryValueType::Text;
    QString text;       // for Text
    quint32 number = 0; // for Dword
};

class RegistryKey {
public:
    explicit RegistryKey(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }
    const QList<RegistryValue>& values() const { return values_; }
    const RegistryValue* value(const QString& name) const;
    // Adds the value, or replaces the type and data of the one with that name.
    void setValue(const RegistryValue& value);

private:
    QString path_;
    QList<RegistryValue> values_;
    QHash<QString, qsizetype> byName_; // case-folded name -> place in values_
};

class RegistryStore {
public:
    RegistryStore();

    // A key exists when it is listed or lies on the path of a listed key; the
    // root always exists.
    bool hasKey(const QString& path) const;

    // The listed key with that path, or null (also for a key that exists only
    // as the parent of a listed one: such a key holds no values). Pointers stay
    // valid until the next createKey.
    const RegistryKey* key(const QString& path) const;

    // The listed key with that path, listing it when needed. An existing
    // parent's spelling is kept. Null when a key name holds a line break, which
    // the file format cannot carry.
    RegistryKey* createKey(const QString& path);

    // The listed keys in the order they were listed.
    const QList<RegistryKey>& keys() const { return keys_; }

    // Components of `path` joined by "\", empty components dropped:
    // "\SoftWare\\Tandrel\" gives "SoftWare\Tandrel".
    static QString NormalizePath(const QString& path);

private:
    // The tree of every existing key, so that a lookup costs the length of its
    // path however many keys a file holds.
    struct Node {
        QString name;
        QHash<QString, qsizetype> children; // case-folded name -> node
        qsizetype listed = -1;              // place in keys_
    };

    qsizetype findNode(const QString& path) const;

    QList<Node> nodes_; // nodes_[0] is the root
    QList<RegistryKey> keys_;
};

// Reads a store file's bytes. A damaged file raises AppError
// "The file <sourceName> is damaged at line <n>: <what is wrong>".
RegistryStore ParseRegistryStore(const QByteArray& bytes, const QString& sourceName);

QByteArray RenderRegistryStore(const RegistryStore& store);
