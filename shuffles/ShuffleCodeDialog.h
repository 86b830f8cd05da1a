#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Код перемешивания": the code of a game's shuffle, to copy and share. The code
// can be selected in its box, or put on the clipboard whole with "Копировать".
class ShuffleCodeDialog : public QDialog {
    Q_OBJECT

public:
    // `puzzleDay` names the puzzle of the day the code is, or is empty.
    ShuffleCodeDialog(const QString& code, const QString& puzzleDay, QWidget* parent = nullptr);

    void CopyCode();

    QLineEdit* CodeBox = nullptr;
    QPushButton* CopyButton = nullptr;
};
