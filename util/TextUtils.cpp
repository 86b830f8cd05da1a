/*
 * Pads and XORs byte strings, reads one section of a text file line by line, and offers small path
 * and trimming helpers. ReadTextSection loads the whole file, has SplitTextLines cut it into
 * lines, and then walks them once with a flag for being inside the wanted section. The functions
 * keep no state between calls.
 */
#include "util/TextUtils.h"

#include "platform/AppError.h"

#include <QCoreApplication>
#include <QFile>

QByteArray PadLeft(const QByteArray& text, int length, char fill)
{
    if (text.size() >= length)
        return text;
    return QByteArray(length - text.size(), fill) + text;
}

QByteArray PadRight(const QByteArray& text, int length, char fill)
{
    if (text.size() >= length)
        return text;
    return text + QByteArray(length - text.size(), fill);
}

QByteArray XorText(const QByteArray& text, int key)
{
    const char keyByte = static_cast<char>(key & 0xFF);
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = static_cast<char>(text.at(i) ^ keyByte);
    return result;
}

namespace {

// The lines of a text file as a string list loads them: CR LF, LF and a lone CR
// each end a line, and a final line break adds no empty line.
QList<QByteArray> SplitTextLines(const QByteArray& contents)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < contents.size()) {
        const char c = contents.at(i);
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.append(contents.mid(start, i - start));
        // CR LF is taken as one break: for "a\r\nb" the next line starts at 3, where stopping
        // after the CR would add an empty line.
        if (c == '\r' && i + 1 < contents.size() && contents.at(i + 1) == '\n')
            ++i;
        start = ++i;
    }
    if (start < contents.size())
        lines.append(contents.mid(start));
    return lines;
}

} // namespace

void ReadTextSection(const QString& fileName, const QByteArray& section, QList<QByteArray>& target)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QCoreApplication::translate("TextUtils", "Cannot open file %1").arg(fileName));
    const QList<QByteArray> lines = SplitTextLines(file.readAll());
    file.close();

    const QByteArray header = '[' + section + ']';
    bool inside = false;
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        const bool opens = line.startsWith('[');
        const bool closes = line.endsWith(']');
        if (opens && closes) {
            // Any bracketed line ends the section, even a second header of the same name, so only
            // the first such section is read.
            if (inside)
                return;
            inside = line == header;
            continue;
        }
        if (inside && !opens && !closes)
            target.append(line);
    }
}

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString TrimBlanksAndControls(const QString& text)
{
    qsizetype first = 0;
    // `last` is one past the kept text: " ab\t" ends with 1 and 3 and gives "ab", while blanks
    // alone make both meet and give an empty text.
    qsizetype last = text.size();
    while (first < last && text[first] <= QChar(u' '))
        ++first;
    while (last > first && text[last - 1] <= QChar(u' '))
        --last;
    return text.mid(first, last - first);
}
