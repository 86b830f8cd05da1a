#pragma once

#include "platform/ErrorBox.h"

#include <QApplication>

// The application object. Its one job beyond QApplication: no exception ever
// crosses Qt's event loop. An error that escapes an event handler is shown in
// the game's error box and the program goes on.
class PelmoraApplication : public QApplication {
public:
    PelmoraApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
