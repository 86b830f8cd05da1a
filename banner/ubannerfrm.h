#pragma once

#include "banner/GifAnimator.h"

#include <QPoint>
#include <QString>
#include <QWidget>

class QPainter;

// The small borderless window that floats above all others and shows the current
// banner. The strip at its left edge drags it, it never leaves the primary
// screen, and its place is kept per program file in "temp.ini". The banner
// manager creates it hidden, fills Banner, PageURL and the size, and shows,
// hides and releases it.
class TAvBannerFrm : public QWidget {
    Q_OBJECT

public:
    explicit TAvBannerFrm(QWidget* parent = nullptr);

    TGifAnimator* const Banner;
    QWidget* const Dragger;
    // The page that a click on the banner opens.
    QString PageURL;

    // Makes the window visible and active, so that it takes its stored place.
    void Show();

    void BannerClick();
    void FormActivate();
    void FormDeactivate();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DraggerPaint(QPainter& canvas);
    bool DragMouse(QEvent* event);
    void MoveOnScreen(QPoint topLeft);

    bool dragging_ = false;
    QPoint grabOffset_;
};
