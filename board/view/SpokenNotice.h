#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <cstddef>

// A line that a screen reader speaks at once, wherever its focus is: a notice
// of no size that, shown anew with its line, reads as the line. Readers on the
// accessibility bus (Orca) speak a notification as it shows. Qt has no event
// that announces a text, and Orca does not speak the change of a name or
// description that Qt passes on: that change carries the object, not the text.
class SpokenNotice : public QWidget {
    Q_OBJECT

public:
    explicit SpokenNotice(QWidget* parent);

    void Speak(const QString& line);
    // The line spoken last: the notice's accessible name.
    const QString& Line() const { return line_; }

private:
    QString line_;
};

// Lines spoken one after another, each heard as it was said. Orca reads a
// notice's line only when it comes to the notice's event, which may be several
// lines later, and it skips an event of a notice that has a newer one waiting:
// each line goes to the next of a few notices in turn, so that a notice keeps
// its line until Orca has long read it.
class Announcer {
public:
    explicit Announcer(QWidget* parent);

    // Speaks `line`, again when it is the line spoken last.
    void Speak(const QString& line);

private:
    static constexpr std::size_t NoticeCount = 16;
    std::array<SpokenNotice*, NoticeCount> notices_{};
    std::size_t last_ = 0;
};
