/*
 * Keeps a tree of registry keys with their values and converts it from and to REGEDIT4 text. Nodes
 * refer to their children by index under case-folded names; a node that was itself created or
 * named in a header also refers to an entry in keys_, which holds the values. ParseRegistryStore
 * feeds headers to createKey and value lines to ParseValue, then setValue; RenderRegistryStore
 * walks the keys and writes what the parser accepts. A malformed line ends parsing with an
 * AppError, so no half-read store is returned.
 */
#include "platform/store/RegistryStore.h"

#include "platform/AppError.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringList>

namespace {

const QString RootName = QStringLiteral("HKEY_CURRENT_USER");
const QLatin1String FirstLine("REGEDIT4");
const QLatin1String DwordPrefix("dword:");

// Key paths are written into headers without escapes, so a line break in one would split the
// header; createKey refuses such paths for this reason.
bool HoldsLineBreak(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Empty parts are dropped, so leading, trailing and doubled backslashes do not matter, and an
// empty path has no parts and means the root.
QStringList Components(const QString& path)
{
    return path.split(u'\\', Qt::SkipEmptyParts);
}

[[noreturn]] void Damaged(const QString& sourceName, int line, const QString& what)
{
    // The three-text form of arg replaces all places at once, so a "%2" inside the file name is
    // not taken for a placeholder.
    throw AppError(QCoreApplication::translate("RegistryStore", "The file %1 is damaged at line %2: %3")
                       .arg(sourceName, QString::number(line), what));
}

// The inverse of LineReader::quoted. Doubling the backslash keeps C:\new from being read back with
// a line break in it, and escaping CR and LF keeps a value on one line.
QString Quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    out += u'"';
    return out;
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// Reads one line of the file; every failure names what is wrong on it.
class LineReader {
public:
    explicit LineReader(QStringView line) : line_(line) {}

    bool atEnd() const { return pos_ >= line_.size(); }
    // The null character at the end is neither a blank, a hex digit nor a delimiter, so callers
    // can test it without checking atEnd first.
    QChar peek() const { return atEnd() ? QChar() : line_[pos_]; }
    QStringView rest() const { return line_.mid(pos_); }
    void skip(qsizetype n) { pos_ += n; }

    void skipBlanks()
    {
        while (!atEnd() && IsBlank(line_[pos_]))
            ++pos_;
    }

    // The quoted name or text whose opening quote is at the current position;
    // `error` says what is wrong when it is malformed.
    QString quoted(QString& error)
    {
        QString text;
        // Steps over the opening quote without checking it; the caller must have seen it.
        ++pos_;
        while (!atEnd()) {
            const QChar c = line_[pos_++];
            // Success leaves `error` as it was, so it must be empty on entry for the caller's test
            // to work. The position is now just past the closing quote.
            if (c == u'"')
                return text;
            if (c != u'\\') {
                text += c;
                continue;
            }
            // A backslash as the last character has nothing to escape and is reported as a missing
            // closing quote.
            if (atEnd())
                break;
            const QChar escaped = line_[pos_++];
            switch (escaped.unicode()) {
            case u'\\':
                text += u'\\';
                break;
            case u'"':
                text += u'"';
                break;
            case u'n':
                text += u'\n';
                break;
            case u'r':
                text += u'\r';
                break;
            default:
                error = QCoreApplication::translate("RegistryStore", "an unknown escape \\%1 in a quoted text")
                            .arg(escaped);
                return {};
            }
        }
        error = QCoreApplication::translate("RegistryStore", "a quoted text without its closing quote");
        return {};
    }

private:
    QStringView line_;
    qsizetype pos_ = 0;
};

// The value on a line starting with '"' or '@'; `error` is set when it is malformed.
RegistryValue ParseValue(QStringView line, QString& error)
{
    RegistryValue value;
    LineReader reader(line);
    // "@" stands for the value with the empty name; anything else is taken as a quoted name, which
    // ParseRegistryStore ensures by the line's first character.
    if (reader.peek() == u'@') {
        reader.skip(1);
    } else {
        value.name = reader.quoted(error);
        if (!error.isEmpty())
            return {};
    }
    reader.skipBlanks();
    if (reader.peek() != u'=') {
        error = QCoreApplication::translate("RegistryStore", "a value name without \"=\" after it");
        return {};
    }
    reader.skip(1);
    reader.skipBlanks();

    if (reader.peek() == u'"') {
        value.type = RegistryValueType::Text;
        value.text = reader.quoted(error);
        if (!error.isEmpty())
            return {};
    } else if (reader.rest().startsWith(DwordPrefix, Qt::CaseInsensitive)) {
        reader.skip(DwordPrefix.size());
        QString digits;
        // Stops at the first character that is not a hex digit: "dword:1f" gives 31, while
        // "dword:1g" reads 1 and then fails below as having more after the value.
        while (IsHexDigit(reader.peek())) {
            digits += reader.peek();
            reader.skip(1);
        }
        // Eight digits fill 32 bits, so the conversion below cannot overflow.
        if (digits.isEmpty() || digits.size() > 8) {
            error = QCoreApplication::translate("RegistryStore", "a dword value needs 1 to 8 hex digits");
            return {};
        }
        value.type = RegistryValueType::Dword;
        value.number = digits.toUInt(nullptr, 16);
    } else if (reader.rest().startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        error = QCoreApplication::translate("RegistryStore", "a value type other than text and dword");
        return {};
    } else {
        error = QCoreApplication::translate("RegistryStore", "a value that is neither a quoted text nor a dword");
        return {};
    }

    reader.skipBlanks();
    // The value is returned even when this sets `error`, so callers must look at `error` before
    // using it.
    if (!reader.atEnd())
        error = QCoreApplication::translate("RegistryStore", "more after the value");
    return value;
}

} // namespace

// The result points into values_, and a setValue that adds a name can move the elements; do not
// hold it across one.
const RegistryValue* RegistryKey::value(const QString& name) const
{
    const auto found = byName_.constFind(name.toCaseFolded());
    return found == byName_.cend() ? nullptr : &values_[*found];
}

void RegistryKey::setValue(const RegistryValue& value)
{
    const QString folded = value.name.toCaseFolded();
    const auto found = byName_.constFind(folded);
    if (found == byName_.cend()) {
        // The index is taken before the append, so it is that of the new element; the two steps
        // must stay paired or byName_ points at the wrong value.
        byName_.insert(folded, values_.size());
        values_.append(value);
        return;
    }
    // The name is left alone, so the first spelling and the place in the order stay. When a file
    // holds the same name twice under one key, the later value wins.
    RegistryValue& stored = values_[*found];
    stored.type = value.type;
    stored.text = value.text;
    stored.number = value.number;
}

// Node 0 is the root, where findNode and createKey start, so it must exist before either runs.
RegistryStore::RegistryStore() : nodes_{Node{}} {}

QString RegistryStore::NormalizePath(const QString& path)
{
    return Components(path).join(u'\\');
}

// Gives the index of the node, or -1 as soon as one part is missing; an empty path gives 0, the
// root.
qsizetype RegistryStore::findNode(const QString& path) const
{
    qsizetype node = 0;
    for (const QString& name : Components(path)) {
        const auto child = nodes_[node].children.constFind(name.toCaseFolded());
        if (child == nodes_[node].children.cend())
            return -1;
        node = *child;
    }
    return node;
}

// True also for a key that exists only as the parent of another, for which key() returns null:
// after createKey("A\\B"), "A" is such a key.
bool RegistryStore::hasKey(const QString& path) const
{
    return findNode(path) >= 0;
}

const RegistryKey* RegistryStore::key(const QString& path) const
{
    const qsizetype node = findNode(path);
    if (node < 0 || nodes_[node].listed < 0)
        return nullptr;
    return &keys_[nodes_[node].listed];
}

RegistryKey* RegistryStore::createKey(const QString& path)
{
    if (HoldsLineBreak(path))
        return nullptr;
    // The registry keeps the spelling a key was created with, so the parts of the
    // path that already exist are written as they are spelled in the file.
    QStringList spelled;
    // Nodes are followed by index, not by reference, because appending to nodes_ below can move
    // them.
    qsizetype node = 0;
    for (const QString& name : Components(path)) {
        const QString folded = name.toCaseFolded();
        auto child = nodes_[node].children.constFind(folded);
        qsizetype next;
        if (child == nodes_[node].children.cend()) {
            next = nodes_.size();
            nodes_[node].children.insert(folded, next);
            // A new node starts unlisted; only the last one on the path is given an entry in keys_
            // after the loop.
            nodes_.append(Node{name, {}, -1});
        } else {
            next = *child;
        }
        node = next;
        // With "Software\Foo" present, creating "software\FOO\bar" yields the path
        // "Software\Foo\bar".
        spelled.append(nodes_[node].name);
    }
    // Creating a key again finds its entry and returns it with its values, so a header repeated in
    // a file adds to the same key.
    if (nodes_[node].listed < 0) {
        nodes_[node].listed = keys_.size();
        keys_.append(RegistryKey(spelled.join(u'\\')));
    }
    // A later createKey may append to keys_ and move its elements, so the pointer must not be held
    // across one.
    return &keys_[nodes_[node].listed];
}

RegistryStore ParseRegistryStore(const QByteArray& bytes, const QString& sourceName)
{
    RegistryStore store;
    RegistryKey* current = nullptr; // valid until the next key header
    // Splitting gives at least one element, so an empty file reaches the first-line test and is
    // refused there.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int lineNumber = static_cast<int>(index + 1);
        QByteArray raw = lines[index];
        if (index == 0 && raw.startsWith("\xEF\xBB\xBF"))
            raw.remove(0, 3);

        // Made anew for each line and stateless, so a sequence cut off at the end of a line is an
        // error there and does not carry over to the next line.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The conversion to QString does the decoding, so hasError can be asked only after it.
        const QString decoded = decoder.decode(raw);
        if (decoder.hasError())
            Damaged(sourceName, lineNumber,
                    QCoreApplication::translate("RegistryStore", "bytes that are not UTF-8 text"));
        // Also removes the CR of a CR LF line end, as the split was at LF alone.
        const QString line = decoded.trimmed();

        if (index == 0) {
            // Compared exactly, letter case included, unlike the root name in headers.
            if (line != FirstLine)
                Damaged(sourceName, lineNumber,
                        QCoreApplication::translate("RegistryStore", "the first line is not REGEDIT4"));
            continue;
        }
        if (line.isEmpty() || line.startsWith(u';'))
            continue;

        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                Damaged(sourceName, lineNumber,
                        QCoreApplication::translate("RegistryStore", "a key header without its closing bracket"));
            const QString path = line.mid(1, line.size() - 2);
            if (path.startsWith(u'-'))
                Damaged(
                    sourceName, lineNumber,
                    QCoreApplication::translate("RegistryStore", "a key deletion, which a stored file does not hold"));
            // Empty parts are kept here, unlike in Components, so that a doubled backslash is
            // reported rather than silently closed up.
            QStringList parts = path.split(u'\\');
            if (parts.first().compare(RootName, Qt::CaseInsensitive) != 0)
                Damaged(sourceName, lineNumber,
                        QCoreApplication::translate("RegistryStore", "a key outside HKEY_CURRENT_USER"));
            parts.removeFirst();
            if (parts.contains(QString()))
                Damaged(sourceName, lineNumber,
                        QCoreApplication::translate("RegistryStore", "an empty key name in the path"));
            // A header of the root name alone leaves no parts; the empty path then creates the
            // root key itself.
            current = store.createKey(parts.join(u'\\'));
            // Only a CR inside the line can lead here, since the split removed every LF.
            if (!current)
                Damaged(sourceName, lineNumber,
                        QCoreApplication::translate("RegistryStore", "a line break in a key name"));
            continue;
        }

        if (line.startsWith(u'"') || line.startsWith(u'@')) {
            if (!current)
                Damaged(sourceName, lineNumber,
                        QCoreApplication::translate("RegistryStore", "a value before any key header"));
            QString error;
            const RegistryValue value = ParseValue(line, error);
            if (!error.isEmpty())
                Damaged(sourceName, lineNumber, error);
            current->setValue(value);
            continue;
        }

        Damaged(sourceName, lineNumber,
                QCoreApplication::translate("RegistryStore", "a line that is neither a key header nor a value"));
    }
    return store;
}

QByteArray RenderRegistryStore(const RegistryStore& store)
{
    QString out = FirstLine;
    out += u'\n';
    // Only listed keys are written: a parent that was never created by itself has no header, and
    // its node comes back when the child's path is read.
    for (const RegistryKey& key : store.keys()) {
        out += QLatin1String("\n[");
        out += RootName;
        if (!key.path().isEmpty()) {
            out += u'\\';
            out += key.path();
        }
        out += QLatin1String("]\n");
        for (const RegistryValue& value : key.values()) {
            out += value.name.isEmpty() ? QStringLiteral("@") : Quoted(value.name);
            out += u'=';
            // The number is padded to eight lower-case hex digits: 31 becomes dword:0000001f.
            if (value.type == RegistryValueType::Dword)
                out += DwordPrefix + QStringLiteral("%1").arg(value.number, 8, 16, QLatin1Char('0'));
            else
                out += Quoted(value.text);
            out += u'\n';
        }
    }
    out += u'\n';
    return out.toUtf8();
}
