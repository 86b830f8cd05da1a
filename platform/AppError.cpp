/*
 * Builds the game's exception and the punctuation of its error box text.
 */
#include "platform/AppError.h"

// The UTF-8 copy is taken from the member, as the parameter is already moved from; message_ must
// stay declared before utf8_.
AppError::AppError(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}
