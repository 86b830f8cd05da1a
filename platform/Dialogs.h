#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// Every modal box of the game goes through this interface, so that tests can
// script the answers. Texts use a single carriage return as line break.
enum class MsgIcon { None, Information, Question, Warning, Error };
enum class MsgButtons { Ok, YesNo };
enum class MsgResult { Ok, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box; `defaultButton` is the button that Enter presses.
    virtual MsgResult MessageBox(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon,
                                 MsgResult defaultButton)
        = 0;

    // An input box: OK returns the text as edited, Cancel returns `defaultText`.
    virtual QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText, int maxLength)
        = 0;

    // The open-picture dialog. `filter` is in Qt's form ("Bitmaps (*.bmp);;...").
    // Returns the chosen full file name, or an empty string when cancelled.
    virtual QString OpenPicture(const QString& title, const QString& initialDir, const QString& filter) = 0;

    // Runs a modal dialog of the game (the best-results table) until it closes.
    virtual void ShowModal(QDialog& dialog) = 0;

    // The save-file and open-file dialogs, with filters as OpenPicture's. The
    // save dialog tells the filter chosen in `chosenFilter`. Each returns the
    // chosen full file name, or an empty string when cancelled.
    virtual QString SaveFile(const QString& title, const QString& initialPath, const QString& filter,
                             QString* chosenFilter)
        = 0;
    virtual QString OpenFile(const QString& title, const QString& initialDir, const QString& filter) = 0;

    // A question with buttons of its own, `buttons` in order (Enter presses the
    // first; Escape and closing the box, the last) and, when `checkText` is not
    // empty, a check box that starts as `*checked` and tells its end state
    // there. Returns the index of the button pressed.
    virtual int Choose(const QString& text, const QString& caption, const QStringList& buttons,
                       const QString& checkText, bool* checked)
        = 0;
};

// The dialogs in use; the Qt implementation unless a test installed its own.
Dialogs& AppDialogs();

// Installs `dialogs` (not owned) in place of the current one; nullptr restores
// the Qt implementation. Returns the previous one.
Dialogs* SetAppDialogs(Dialogs* dialogs);

// The Qt implementation: real modal boxes parented to the active window.
class QtDialogs final : public Dialogs {
public:
    MsgResult MessageBox(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon,
                         MsgResult defaultButton) override;
    QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText, int maxLength) override;
    QString OpenPicture(const QString& title, const QString& initialDir, const QString& filter) override;
    void ShowModal(QDialog& dialog) override;
    QString SaveFile(const QString& title, const QString& initialPath, const QString& filter,
                     QString* chosenFilter) override;
    QString OpenFile(const QString& title, const QString& initialDir, const QString& filter) override;
    int Choose(const QString& text, const QString& caption, const QStringList& buttons, const QString& checkText,
               bool* checked) override;
};

// The caption of the game's window and of its message boxes, "Пельмора", in the
// player's language.
QString GameCaption();

// A carriage return alone is the game's line break; Qt wants a line feed.
QString ToDisplayLineBreaks(const QString& text);
