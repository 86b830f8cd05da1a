#pragma once

#include <QString>

#include <exception>
#include <string>

// The one error type of the game. Every failure that should reach the player as
// a message box is thrown as an AppError; the application's handler shows it.
class AppError : public std::exception {
public:
    explicit AppError(QString message);
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// The text of the error box: the message, with a full stop added when its last
// character sorts after "." (so "Нет файла" gets one, "Готово." and "100%" do not).
QString ErrorBoxText(const QString& message);
