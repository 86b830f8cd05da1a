#pragma once

#include <QString>

#include <exception>
#include <utility>

// The game's one way of telling the player about an error: a message box with
// the message (and a full stop where it lacks one), the caption "Пельмора", the
// error icon and OK. The program goes on afterwards.
void ShowErrorBox(const QString& message);

// The text the error box shows for a caught error. Safe on any thread, so a
// worker can hand its error back as text.
QString ErrorTextOf(const std::exception_ptr& error);

// Shows a caught error in the error box.
void ShowErrorOf(const std::exception_ptr& error);

// Runs `step`; an error it raises is shown in the error box instead of passing
// on. Returns whether the step completed. For code that runs outside any event
// handler (start-up) or that must go on after a failed step.
template <typename Step>
bool RunShowingErrors(Step&& step)
{
    try {
        step();
        return true;
    } catch (...) {
        ShowErrorOf(std::current_exception());
        return false;
    }
}

// Wraps a handler that Qt calls through a signal or an event, so that an error
// it raises is shown where it arises: unwinding through Qt's own frames would
// skip their clean-up. Callable with exactly the arguments the handler takes,
// so Qt passes it only those of the signal's arguments.
template <typename Handler>
struct GuardedHandler {
    Handler handler;

    template <typename... Args>
    auto operator()(Args... args) const -> decltype(std::declval<const Handler&>()(args...), void())
    {
        RunShowingErrors([&] { handler(args...); });
    }
};

template <typename Handler>
GuardedHandler<Handler> Guarded(Handler handler)
{
    return {std::move(handler)};
}
