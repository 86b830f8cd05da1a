/*
 * Turns the command line into one start request; a later option replaces an earlier one, and
 * unknown arguments are passed over.
 */
#include "app/StartRequest.h"

StartRequest ReadStartRequest(const QStringList& arguments)
{
    static const QString CodeOption = QStringLiteral("--code");
    static const QString CodeOptionWithValue = QStringLiteral("--code=");
    StartRequest request;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--daily")) {
            request = {StartRequest::Game::Daily, QString()};
        } else if (argument == CodeOption) {
            // When --code comes last, value() gives an empty string instead of reading past the
            // end.
            request = {StartRequest::Game::Code, arguments.value(i + 1)};
            // Skips the code, so that it is not read as an option itself.
            ++i;
        } else if (argument.startsWith(CodeOptionWithValue)) {
            request = {StartRequest::Game::Code, argument.mid(CodeOptionWithValue.size())};
        }
    }
    return request;
}
