/*
 * Moves the player's choice of picture between the settings store, the picture loader and the open
 * dialog, and holds what the board shows now. Store writes only the settings and Use changes only
 * memory, so a new choice needs both calls.
 */
#include "app/menu/PictureChoice.h"

#include "app/menu/WindowScale.h"
#include "board/game/BoardModel.h"
#include "board/view/PictureLoader.h"
#include "pictures/PictureDialog.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "settings/Settings.h"

#include <QScreen>

namespace {

const QString Section = QStringLiteral("Pelmora");
const QString PictureValue = QStringLiteral("Рисунок");
const QString FileValue = QStringLiteral("Файл");

} // namespace

int PictureChoice::ReadStored()
{
    int choice = DefaultPicture;
    // The two reads are guarded separately, so a failure of the first still lets the second set
    // the dialog's folder.
    RunShowingErrors([&] { choice = RegReadInteger(Section, PictureValue, DefaultPicture); });
    RunShowingErrors(
        [&] { initialDir_ = PictureDialogInitialDir(RegReadString(Section, FileValue, QStringLiteral("c:/1.bmp"))); });
    return choice;
}

QString PictureChoice::StoredFile()
{
    return RegReadString(Section, FileValue, QString());
}

BoardPicture PictureChoice::Load(int choice, const QString& file, const QScreen& screen)
{
    if (choice != FileChoice) {
        const QImage pixels = LoadBuiltinPicture(choice);
        return {pixels, pixels.size()};
    }
    // Any level's first window must still fit on the screen; a board filling the
    // whole screen draws from as many of the file's pixels as it has room for.
    return LoadBoardPicture(file, MaxPictureSize(screen.availableGeometry().size(), MaxBoardSize),
                            screen.geometry().size() * screen.devicePixelRatio());
}

void PictureChoice::Store(int choice, const QString& file)
{
    QList<std::pair<QString, QString>> values;
    // A built-in picture leaves the stored file as it was, so AskForFile can still start from the
    // last file taken.
    if (choice == FileChoice)
        values.append({FileValue, file});
    values.append({PictureValue, QString::number(choice)});
    values.append(WindowScale::FirstWindowValue());
    RegWriteStrings(Section, values);
}

QString PictureChoice::AskForFile() const
{
    // The file is read from the store at each call, so one stored since ReadStored counts too.
    const QString startFolder = PictureDialogStartFolder(initialDir_, StoredFile());
    return AppDialogs().OpenPicture(tr("Загрузить рисунок"), startFolder, PictureDialogFilter());
}

void PictureChoice::Use(int choice, const QString& file)
{
    // Number and file exclude each other: choice 2 gives number 2 and an empty file, FileChoice
    // gives no number and the path.
    number_ = choice == FileChoice ? std::nullopt : std::optional<int>(choice);
    file_ = choice == FileChoice ? file : QString();
}
