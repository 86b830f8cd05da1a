#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QProgressDialog;

// Dialogs with scripted answers. Each box is recorded; answers are taken from the
// queues in order, and a box with no queued answer fails the test.
class ScriptedDialogs final : public Dialogs {
public:
    struct Message {
        QString text;
        QString caption;
        MsgButtons buttons;
        MsgIcon icon;
        MsgResult defaultButton;
    };
    struct Input {
        QString caption;
        QString prompt;
        QString defaultText;
        int maxLength;
    };

    // Installs itself for the lifetime of the object.
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    QList<MsgResult> messageAnswers;
    // An input answer; std::nullopt stands for Cancel.
    QList<std::optional<QString>> inputAnswers;
    QStringList pictureAnswers; // an empty string stands for Cancel
    // Called with each modal dialog in place of its modal loop; a progress
    // dialog goes to `onProgress` instead, and without it closes at once as if
    // its work were done.
    std::function<void(QDialog&)> onModal;
    std::function<void(QProgressDialog&)> onProgress;

    QList<Message> messages;
    QList<Input> inputs;
    QStringList pictureTitles;
    int modalCount = 0;
    int progressCount = 0;

    MsgResult MessageBox(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon,
                         MsgResult defaultButton) override;
    QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText, int maxLength) override;
    QString OpenPicture(const QString& title, const QString& initialDir, const QString& filter) override;
    void ShowModal(QDialog& dialog) override;
    // The file dialogs take their answers from `fileAnswers` (an empty string
    // stands for Cancel); the save dialog reports `filterAnswer` as chosen.
    QString SaveFile(const QString& title, const QString& initialPath, const QString& filter,
                     QString* chosenFilter) override;
    QString OpenFile(const QString& title, const QString& initialDir, const QString& filter) override;
    QStringList fileAnswers;
    QString filterAnswer;
    QStringList fileTitles;

    // A choice box: its texts as shown, and its answers taken in order, the
    // button pressed and the check box's end state (nullopt leaves it as shown).
    // Without an answer the box is closed, as Escape closes it: its last button.
    struct Choice {
        QString text;
        QStringList buttons;
        QString checkText;
        bool checkedShown = false;
    };
    struct ChoiceAnswer {
        int button = 0;
        std::optional<bool> checked;
    };
    int Choose(const QString& text, const QString& caption, const QStringList& buttons, const QString& checkText,
               bool* checked) override;
    QList<ChoiceAnswer> choiceAnswers;
    QList<Choice> choices;

private:
    Dialogs* previous_;
};
