// The profile INI layer: parse, render, set, and read after write.
#include "platform/store/ProfileIni.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

namespace {

QByteArray CutAtLineBreak(const QByteArray& text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != '\0' && text[end] != '\r' && text[end] != '\n')
        ++end;
    return text.left(end);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray TrimBlanks(const QByteArray& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// A key that a line "key=value" gives back as a key: not a header, not a comment,
// and without the "=" that would end it early.
bool KeyCanBeStored(const QByteArray& key)
{
    const QByteArray trimmed = TrimBlanks(key);
    return !key.contains('=') && !trimmed.startsWith('[') && !trimmed.startsWith(';');
}

// A value that a reader gives back unchanged: a reader strips blanks and tabs at
// both ends and then one pair of enclosing quotes.
bool ValueReadsBackAsIs(const QByteArray& value)
{
    if (value.isEmpty())
        return true;
    if (IsBlank(value.front()) || IsBlank(value.back()))
        return false;
    const bool quoted
        = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return !quoted;
}

// A write changes one line, inserts one, or appends a section at the end; every
// other line stays as it was, in its order.
bool OnlyTheEntryChanged(const QList<QByteArray>& before, const QList<QByteArray>& after)
{
    const qsizetype added = after.size() - before.size();
    if (added < 0 || added > 3)
        return false;
    if (added >= 2)
        return after.mid(0, before.size()) == before;
    qsizetype first = 0;
    while (first < before.size() && before[first] == after[first])
        ++first;
    if (added == 0)
        return after.mid(first + 1) == before.mid(first + 1);
    return after.mid(first + 1) == before.mid(first);
}

} // namespace

int FuzzProfileIni(const uint8_t* data, size_t size)
{
    FuzzFields fields(data, size);
    const QByteArray section = fields.Next();
    const QByteArray key = fields.Next();
    const QByteArray value = fields.Next();
    const QByteArray contents = fields.Rest();

    QList<QByteArray> lines = ParseProfile(contents);
    for (const QByteArray& line : lines)
        FUZZ_CHECK(!line.contains('\n'));
    FUZZ_CHECK(ParseProfile(RenderProfile(lines)) == lines);

    const std::optional<QByteArray> before = FindProfileValue(lines, section, key);
    const QList<QByteArray> old = lines;
    SetProfileValue(lines, section, key, value);
    FUZZ_CHECK(OnlyTheEntryChanged(old, lines));
    for (const QByteArray& line : lines)
        FUZZ_CHECK(!line.contains('\n'));

    const QList<QByteArray> reread = ParseProfile(RenderProfile(lines));
    FUZZ_CHECK(reread == lines);

    const QByteArray storedSection = CutAtLineBreak(section);
    const QByteArray storedKey = CutAtLineBreak(key);
    const QByteArray storedValue = CutAtLineBreak(value);
    if (storedSection == section && storedKey == key && KeyCanBeStored(key) && ValueReadsBackAsIs(storedValue)) {
        const std::optional<QByteArray> after = FindProfileValue(reread, section, key);
        FUZZ_CHECK(after.has_value());
        FUZZ_CHECK(*after == storedValue);

        // The entry is found again: a second write replaces it instead of adding one.
        QList<QByteArray> again = lines;
        SetProfileValue(again, section, key, value);
        FUZZ_CHECK(again.size() == lines.size());
        FUZZ_CHECK(FindProfileValue(again, section, key) == after);
    }
    if (before && storedSection == section && storedKey == key) {
        // An entry that existed is replaced on its own line.
        FUZZ_CHECK(lines.size() == old.size());
    }
    return 0;
}
