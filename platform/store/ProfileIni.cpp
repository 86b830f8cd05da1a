/*
 * Turns a profile file into a list of lines, looks up or changes entries in that list, and writes
 * the list back as a whole file. Lookup and change both pass lines through ClassifyLine and
 * compare names through the LowerCase table, so they agree on what is a header or an entry. A
 * write reads the current file, applies its entries in memory and hands the result to
 * WriteFileAtomically; lines it does not change keep their bytes, apart from their line ends.
 */
#include "platform/store/ProfileIni.h"

#include "platform/store/AtomicFile.h"
#include "platform/store/DataFolders.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

// Lower case of every byte of code page 1251: Latin, Russian, and the Ukrainian,
// Belarusian, Serbian and Macedonian letters of the upper half.
constexpr std::array<unsigned char, 256> MakeLowerCase()
{
    // The table starts as the identity, so a byte without a case stands for itself; the two
    // regular ranges then move up by 0x20, as 0xC0 to 0xE0.
    std::array<unsigned char, 256> lower{};
    for (int c = 0; c < 256; ++c)
        lower[c] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        lower[c] = static_cast<unsigned char>(c + 0x20);
    for (int c = 0xC0; c <= 0xDF; ++c)
        lower[c] = static_cast<unsigned char>(c + 0x20);
    // Upper case first, lower case second: the distance between the two varies here and is not
    // 0x20, so no range rule covers them.
    constexpr unsigned char pairs[][2] = {
        {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2},
        {0xA3, 0xBC}, {0xA5, 0xB4}, {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
    };
    for (const auto& pair : pairs)
        lower[pair[0]] = pair[1];
    return lower;
}

// Built at compile time, so comparisons depend neither on the locale nor on the order in which
// globals are set up.
constexpr std::array<unsigned char, 256> LowerCase = MakeLowerCase();

bool NamesEqual(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // The casts matter where char is signed: byte 0xC0 would otherwise be a negative index.
        if (LowerCase[static_cast<unsigned char>(a[i])] != LowerCase[static_cast<unsigned char>(b[i])])
            return false;
    }
    return true;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The result is a view into the caller's bytes and lives no longer than they do. Text of blanks
// alone gives an empty view, as the first loop then stops at the end.
QByteArrayView TrimBlanks(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// What one line of a profile file is.
struct ProfileLine {
    enum class Kind { Other, Header, Entry };
    Kind kind = Kind::Other;
    // Both views point into the classified line, so they are valid only while that line exists
    // unchanged.
    QByteArrayView name;  // the section of a header, the key of an entry
    QByteArrayView value; // of an entry, as it stands after "="
};

ProfileLine ClassifyLine(QByteArrayView line)
{
    const QByteArrayView text = TrimBlanks(line);
    ProfileLine result;
    if (text.startsWith('[')) {
        // The last bracket closes the name: "[a]b] x" names the section "a]b", and what follows is
        // ignored.
        const qsizetype close = text.lastIndexOf(']');
        // Without a "]" the line falls through to the entry test, so "[a=b" is an entry with the
        // key "[a".
        if (close > 0) {
            result.kind = ProfileLine::Kind::Header;
            result.name = TrimBlanks(text.sliced(1, close - 1));
            return result;
        }
    }
    if (text.startsWith(';'))
        return result;
    // The first "=" divides the line: "a=b=c" has the key "a" and the value "b=c". A line without
    // one is neither header nor entry.
    const qsizetype equals = text.indexOf('=');
    if (equals < 0)
        return result;
    result.kind = ProfileLine::Kind::Entry;
    result.name = TrimBlanks(text.first(equals));
    result.value = text.sliced(equals + 1);
    return result;
}

QByteArray StripValue(QByteArrayView raw)
{
    QByteArrayView value = TrimBlanks(raw);
    // The size test keeps a lone quote from counting as both opening and closing. Blanks inside
    // the quotes survive, since trimming came first and is not repeated.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return value.toByteArray();
}

// Keeps one name or value from becoming several lines, which would be read back as entries or
// headers of their own.
QByteArray CutAtLineBreak(const QByteArray& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\0' || c == '\r' || c == '\n')
            return text.left(i);
    }
    return text;
}

} // namespace

QList<QByteArray> ParseProfile(const QByteArray& contents)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < contents.size()) {
        qsizetype end = contents.indexOf('\n', start);
        // A last line without a line end still counts, while a line end at the very end of the
        // file opens no extra empty line: "a\n" and "a" both give one line.
        const qsizetype next = end < 0 ? contents.size() : end + 1;
        if (end < 0)
            end = contents.size();
        // Drops one CR before the LF; the test against start keeps it from reaching into the
        // previous line.
        if (end > start && contents.at(end - 1) == '\r')
            --end;
        lines.append(contents.sliced(start, end - start));
        start = next;
    }
    return lines;
}

QByteArray RenderProfile(const QList<QByteArray>& lines)
{
    // Two more bytes per line for its CR LF, so the text is built in one allocation.
    qsizetype size = 0;
    for (const QByteArray& line : lines)
        size += line.size() + 2;
    QByteArray contents;
    contents.reserve(size);
    for (const QByteArray& line : lines) {
        contents.append(line);
        contents.append("\r\n", 2);
    }
    return contents;
}

std::optional<QByteArray> FindProfileValue(const QList<QByteArray>& lines, const QByteArray& section,
                                           const QByteArray& key)
{
    // The names in the file are read without the blanks round them; so are the
    // caller's, as the Windows profile functions do.
    const QByteArrayView sectionName = TrimBlanks(section);
    const QByteArrayView keyName = TrimBlanks(key);
    bool inSection = false;
    for (const QByteArray& line : lines) {
        const ProfileLine parsed = ClassifyLine(line);
        // The search does not stop where a matching section ends: a later section of the same name
        // is searched as well, and the first matching key wins.
        if (parsed.kind == ProfileLine::Kind::Header)
            inSection = NamesEqual(parsed.name, sectionName);
        else if (inSection && parsed.kind == ProfileLine::Kind::Entry && NamesEqual(parsed.name, keyName))
            return StripValue(parsed.value);
    }
    return std::nullopt;
}

void SetProfileValue(QList<QByteArray>& lines, const QByteArray& section, const QByteArray& key,
                     const QByteArray& value)
{
    const QByteArray sectionName = CutAtLineBreak(section);
    const QByteArray keyName = CutAtLineBreak(key);
    const QByteArray storedValue = CutAtLineBreak(value);

    bool inSection = false;
    bool inFirstSection = false;
    // Index of the header or the last non-blank line of the first matching section, where a new
    // entry would go; -1 while no such section has been met.
    qsizetype lastOfFirstSection = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ProfileLine parsed = ClassifyLine(lines.at(i));
        if (parsed.kind == ProfileLine::Kind::Header) {
            inSection = NamesEqual(parsed.name, TrimBlanks(sectionName));
            // True for the first matching header alone, because the index is set right after it;
            // later sections of that name can have an entry replaced but do not move the insertion
            // point.
            inFirstSection = inSection && lastOfFirstSection < 0;
            if (inFirstSection)
                lastOfFirstSection = i;
            continue;
        }
        if (inSection && parsed.kind == ProfileLine::Kind::Entry && NamesEqual(parsed.name, TrimBlanks(keyName))) {
            // The name is copied before the assignment replaces the line it points into. Blanks
            // round the key go: " Key = 1" set to 2 becomes "Key=2".
            lines[i] = parsed.name.toByteArray() + '=' + storedValue;
            return;
        }
        // Blank lines do not move the point: with "[A]", "x=1", "", "[B]" it stays at 1 and the
        // new entry is inserted at 2, before the gap.
        if (inFirstSection && !TrimBlanks(lines.at(i)).isEmpty())
            lastOfFirstSection = i;
    }

    const QByteArray entry = keyName + '=' + storedValue;
    if (lastOfFirstSection >= 0) {
        lines.insert(lastOfFirstSection + 1, entry);
        return;
    }
    // Sets a new section off by one blank line, unless the file is empty or already ends in one.
    if (!lines.isEmpty() && !TrimBlanks(lines.last()).isEmpty())
        lines.append(QByteArray());
    lines.append('[' + sectionName + ']');
    lines.append(entry);
}

QString ProfileFilePath(const QString& fileName)
{
    if (fileName.contains(QLatin1Char('/')))
        return fileName;
    return WindowsFolder() + fileName;
}

QByteArray ReadProfileString(const QString& fileName, const QByteArray& section, const QByteArray& key,
                             const QByteArray& defaultValue)
{
    // The default passes through the same cuts below as a value found in the file.
    QByteArray value = defaultValue;
    if (!fileName.isEmpty()) {
        QFile file(ProfileFilePath(fileName));
        if (file.open(QIODevice::ReadOnly)) {
            if (std::optional<QByteArray> found = FindProfileValue(ParseProfile(file.readAll()), section, key))
                value = std::move(*found);
        }
    }
    const qsizetype nul = value.indexOf('\0');
    if (nul >= 0)
        value.truncate(nul);
    value.truncate(ProfileValueLimit);
    return value;
}

bool WriteProfileString(const QString& fileName, const QByteArray& section, const QByteArray& key,
                        const QByteArray& value)
{
    return WriteProfileStrings(fileName, section, {{key, value}});
}

bool WriteProfileStrings(const QString& fileName, const QByteArray& section, const ProfileEntries& entries)
{
    if (fileName.isEmpty())
        return false;
    QString path = ProfileFilePath(fileName);
    QByteArray contents;
    const QFileInfo info(path);
    if (info.exists()) {
        // The new file replaces the old one by a rename, which the folder allows
        // even for a read-only file; refuse as Windows does instead.
        if (!info.isFile() || !info.isWritable())
            return false;
        // Write through a link to the file it points at, so the link stays.
        path = info.canonicalFilePath();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        contents = file.readAll();
        // A partial read must not go on: the rewrite would drop the lines that were not read.
        if (file.error() != QFileDevice::NoError)
            return false;
    }
    QList<QByteArray> lines = ParseProfile(contents);
    // Each entry works on the lines the previous one left, so in a new section the first adds the
    // header and the next ones follow it in order.
    for (const auto& [key, value] : entries)
        SetProfileValue(lines, section, key, value);
    return WriteFileAtomically(path, RenderProfile(lines));
}
