#include "platform/ErrorBox.h"

#include "platform/AppError.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>

#include <new>

void ShowErrorBox(const QString& message)
{
    AppDialogs().MessageBox(ErrorBoxText(message), GameCaption(), MsgButtons::Ok,
                            MsgIcon::Error, MsgResult::Ok);
}

void ShowErrorOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppError& e) {
        ShowErrorBox(e.message());
    } catch (const std::bad_alloc&) {
        ShowErrorBox(QCoreApplication::translate("ErrorBox", "Out of memory"));
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorBox(QCoreApplication::translate("ErrorBox", "Unknown error"));
    }
}
