#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

class QScreen;
struct BoardPicture;

// The picture on the board as the player chose it, one of the built-in ones
// or a picture file, and that choice in the settings store.
class PictureChoice {
    Q_DECLARE_TR_FUNCTIONS(PictureChoice)

public:
    // The picture menu's choice of a file; the built-in pictures are 1 to 4.
    static constexpr int FileChoice = 99;
    static constexpr int DefaultPicture = 3;

    // The stored choice, and the folder the open dialog starts from; each that
    // cannot be read is told, and the choice is then DefaultPicture.
    int ReadStored();
    // The stored picture file. Throws AppError when it cannot be read.
    static QString StoredFile();
    // Picture `choice`, the file `file` for FileChoice, sized for `screen`.
    // Throws AppError when it does not load.
    static BoardPicture Load(int choice, const QString& file, const QScreen& screen);
    // Stores the choice and its file in one write, with the first window of a
    // new board. Throws AppError when the write is refused.
    static void Store(int choice, const QString& file);
    // The open dialog for a picture file, from where the player last took one;
    // "" when the player cancels it. Throws AppError when the store cannot be read.
    QString AskForFile() const;

    // The picture the board shows now.
    void Use(int choice, const QString& file);
    // A built-in picture's number, or nothing for a file.
    const std::optional<int>& Number() const { return number_; }
    const QString& File() const { return file_; }
    const QString& DialogFolder() const { return initialDir_; }

private:
    QString initialDir_;
    std::optional<int> number_;
    QString file_;
};
