#pragma once

#include <functional>

class QObject;
class QWidget;

// Runs `action` once, from the event loop, right after `widget` has painted for
// the first time: for work that the first frame does not show, which would only
// delay it. Nothing runs when `context` is gone by then.
void RunAfterFirstPaint(QWidget& widget, QObject* context, std::function<void()> action);
