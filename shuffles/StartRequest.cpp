/*
 * Reads the command line from left to right into one StartRequest, each accepted option replacing
 * the game chosen before it, while codeMissing once set stays set.
 */
#include "shuffles/StartRequest.h"

namespace {

bool IsOption(const QString& argument)
{
    return argument.startsWith(QLatin1Char('-'));
}

} // namespace

StartRequest ReadStartRequest(const QStringList& arguments)
{
    static const QString CodeOption = QStringLiteral("--code");
    static const QString CodeOptionWithValue = QStringLiteral("--code=");
    StartRequest request;
    const auto play = [&request](StartRequest::Game game, const QString& code) {
        request.game = game;
        request.code = code;
    };
    const auto playCode = [&](const QString& code) {
        // An empty code leaves the game already chosen: --daily --code gives Daily with
        // codeMissing set.
        if (code.isEmpty())
            request.codeMissing = true;
        else
            play(StartRequest::Game::Code, code);
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--daily")) {
            play(StartRequest::Game::Daily, QString());
        } else if (argument == CodeOption) {
            // In --code --daily the second word is an option, so it is left for the next pass; a
            // real value is stepped over by ++i.
            const bool valueFollows = i + 1 < arguments.size() && !IsOption(arguments[i + 1]);
            playCode(valueFollows ? arguments[++i] : QString());
        } else if (argument.startsWith(CodeOptionWithValue)) {
            playCode(argument.mid(CodeOptionWithValue.size()));
        }
    }
    return request;
}
