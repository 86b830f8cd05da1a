/*
 * Turns any caught exception into a text for the player and shows it in a modal error box through
 * the installed dialogs.
 */
#include "platform/ErrorBox.h"

#include "platform/AppError.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>

#include <new>

void ShowErrorBox(const QString& message)
{
    AppDialogs().MessageBox(ErrorBoxText(message), GameCaption(), MsgButtons::Ok, MsgIcon::Error, MsgResult::Ok);
}

// `error` must hold an exception, as rethrowing a null pointer is undefined. The specific types
// are caught before std::exception, their base, which would otherwise take them; an AppError gives
// its QString directly, with no trip through the local 8-bit encoding.
QString ErrorTextOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppError& e) {
        return e.message();
    } catch (const std::bad_alloc&) {
        return QCoreApplication::translate("ErrorBox", "Out of memory");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QCoreApplication::translate("ErrorBox", "Unknown error");
    }
}

void ShowErrorOf(const std::exception_ptr& error)
{
    ShowErrorBox(ErrorTextOf(error));
}
