/*
 * Runs the view's line offset down to 0 with a timed animation. Each value goes to whatever line
 * the view reports as moved, so Hold picks the line, Run starts from its offset, and the offset is
 * cleared at the end.
 */
#include "board/view/LineSlide.h"

#include "board/view/BoardView.h"

#include <QEasingCurve>

LineSlide::LineSlide(BoardView& view, QObject* parent) : QObject(parent), view_(view)
{
    animation_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (const auto& moved = view_.MovedLine())
            view_.SetLineOffset(moved->axis, moved->line, value.toInt());
    });
    connect(&animation_, &QVariantAnimation::finished, this, [this] { view_.ClearLineOffset(); });
    // New tiles end whatever was sliding on the old ones.
    connect(&view_, &BoardView::Rebuilt, this, [this] { animation_.stop(); });
}

void LineSlide::Hold(LineAxis axis, int line)
{
    const auto& moved = view_.MovedLine();
    if (moved && moved->axis == axis && moved->line == line)
        return;
    view_.SetLineOffset(axis, line, 0);
}

void LineSlide::Run()
{
    const auto& moved = view_.MovedLine();
    if (!moved)
        return;
    if (durationMs_ <= 0 || moved->offset == 0) {
        view_.ClearLineOffset();
        return;
    }
    animation_.stop();
    animation_.setDuration(durationMs_);
    animation_.setStartValue(moved->offset);
    animation_.setEndValue(0);
    animation_.start();
}

void LineSlide::Finish()
{
    // Jumping to the end makes the animation finish by itself, and its finished signal clears the
    // offset; stop() partway would send none.
    if (Running())
        animation_.setCurrentTime(animation_.duration());
}
