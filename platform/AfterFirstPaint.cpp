/*
 * Postpones an action until a widget has been painted once, using an event filter that removes
 * itself at the first paint event. The watcher is a child of the widget, so it goes with a widget
 * that never paints.
 */
#include "platform/AfterFirstPaint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& widget, QObject* context, std::function<void()> action)
        : QObject(&widget), context_(context), action_(std::move(action))
    {
        widget.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        watched->removeEventFilter(this);
        // Queued: the paint this event starts is on the screen when the action runs.
        if (context_)
            QTimer::singleShot(0, context_.data(), std::move(action_));
        // Not a plain delete, as the object is still inside its own eventFilter.
        deleteLater();
        // False lets the widget handle the paint event itself.
        return false;
    }

private:
    QPointer<QObject> context_;
    std::function<void()> action_;
};

} // namespace

void RunAfterFirstPaint(QWidget& widget, QObject* context, std::function<void()> action)
{
    new FirstPaintWatch(widget, context, std::move(action));
}
