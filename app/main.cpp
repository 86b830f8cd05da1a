/*
 * Starts the game: sets up the application, the language and the main window, then runs the event
 * loop.
 */
#include "app/Form1.h"
#include "app/PelmoraApplication.h"
#include "board/view/BoardView.h"
#include "platform/ErrorBox.h"
#include "settings/LanguageChoice.h"
#include "shuffles/ShuffleCommands.h"
#include "shuffles/StartRequest.h"

#include <QIcon>
#include <QTimer>

#ifdef PELMORA_TEST_HOOKS
#include "app/QuitAfterFirstPaint.h"
#endif

int main(int argc, char* argv[])
{
    PelmoraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelmora"));
    QApplication::setOrganizationName(QStringLiteral("Tandrel"));
    QApplication::setDesktopFileName(QStringLiteral("pelmora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/pelmora.png")));

    // Comes before the form, so that its constructor already runs under the chosen language.
    ApplyLanguage(StartLanguage());
    TForm1 form;
#ifdef PELMORA_TEST_HOOKS
    if (qEnvironmentVariableIsSet("PELMORA_QUIT_AFTER_FIRST_PAINT"))
        form.PaintBox->installEventFilter(new QuitAfterFirstPaint(&form));
#endif
    form.show();
    const StartRequest request = ReadStartRequest(QCoreApplication::arguments());
    // The timer fires only once app.exec() runs, after the window was told to show. The request is
    // captured by value, and the form as context cancels the call if it is destroyed first.
    if (request.game != StartRequest::Game::None)
        QTimer::singleShot(0, &form, Guarded([&form, request] { ShuffleCommands::Begin(form, request); }));
    return app.exec();
}
