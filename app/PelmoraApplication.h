#pragma once

#include <QApplication>

#include <exception>

// The application object. Its one job beyond QApplication: no exception ever
// crosses Qt's event loop. An error that escapes an event handler is shown in
// the game's error box and the program goes on.
class PelmoraApplication : public QApplication {
public:
    PelmoraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The game's error box: the message (with a full stop where it lacks one), the
// caption "Пельмора", the error icon and OK.
void ShowErrorBox(const QString& message);

// Shows a caught error in the error box.
void ShowErrorOf(std::exception_ptr error);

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
