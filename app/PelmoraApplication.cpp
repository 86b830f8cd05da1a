/*
 * Wraps Qt's event delivery so that an escaping exception becomes an error box and the event
 * counts as unhandled.
 */
#include "app/PelmoraApplication.h"

PelmoraApplication::PelmoraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool PelmoraApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowErrorOf(std::current_exception());
        return false;
    }
}
