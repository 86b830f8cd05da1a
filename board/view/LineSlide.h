#pragma once

#include "board/game/LineDrag.h"

#include <QObject>
#include <QVariantAnimation>

class BoardView;

// Slides a moved line back into its cells on the view. A move first holds its
// line where the screen shows it, the board and the tiles change at once, and
// the slide then only catches the picture up.
class LineSlide : public QObject {
    Q_OBJECT

public:
    static constexpr int DefaultDurationMs = 100;

    explicit LineSlide(BoardView& view, QObject* parent = nullptr);

    // No slide at all when 0: a held line jumps into its cells.
    void SetDuration(int ms) { durationMs_ = ms; }
    int Duration() const { return durationMs_; }

    // Keeps the line drawn where it is now while its tiles shift; a line held
    // already (a drag's) keeps its offset.
    void Hold(LineAxis axis, int line);
    // Slides the held line from where it shows into its cells.
    void Run();
    // Ends a running slide at once, with every line in its cells.
    void Finish();
    bool Running() const { return animation_.state() == QAbstractAnimation::Running; }

private:
    BoardView& view_;
    QVariantAnimation animation_;
    int durationMs_ = DefaultDurationMs;
};
