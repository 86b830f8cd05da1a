/*
 * Puts the game's modal boxes on screen with Qt, behind an interface whose implementation can be
 * swapped at run time. Callers reach it through AppDialogs, which gives the installed object or
 * else a shared Qt one. The Qt methods translate the game's own enums and line breaks to Qt's, run
 * the box until it closes and translate the answer back.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Not owned: whoever installs an object must keep it alive until it is replaced. Null means the Qt
// implementation.
Dialogs* installed = nullptr;

QMessageBox::Icon ToQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ToQtButton(MsgResult result)
{
    switch (result) {
    case MsgResult::Yes:
        return QMessageBox::Yes;
    case MsgResult::No:
        return QMessageBox::No;
    case MsgResult::Ok:
        break;
    }
    return QMessageBox::Ok;
}

} // namespace

Dialogs& AppDialogs()
{
    static QtDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

// The result is null when the Qt implementation was in use, and passing that null back restores
// it, so calls can be nested.
Dialogs* SetAppDialogs(Dialogs* dialogs)
{
    Dialogs* previous = installed;
    installed = dialogs;
    return previous;
}

QString GameCaption()
{
    return QCoreApplication::translate("Dialogs", "Пельмора");
}

QString ToDisplayLineBreaks(const QString& text)
{
    QString shown = text;
    // Pairs go first: replacing lone carriage returns before them would turn one "\r\n" into two
    // line feeds and show an empty line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

MsgResult QtDialogs::MessageBox(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon,
                                MsgResult defaultButton)
{
    QMessageBox box(ToQtIcon(icon), caption, ToDisplayLineBreaks(text),
                    buttons == MsgButtons::YesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setDefaultButton(ToQtButton(defaultButton));
    // An Ok box has no other answer, so whatever is neither Yes nor No counts as Ok.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    default:
        return MsgResult::Ok;
    }
}

QString QtDialogs::InputBox(const QString& caption, const QString& prompt, const QString& defaultText, int maxLength)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setLabelText(ToDisplayLineBreaks(prompt));
    box.setTextValue(defaultText);
    box.setInputMode(QInputDialog::TextInput);
    // QInputDialog has no length limit of its own, so it is set on the line edit inside. A longer
    // default text is cut there, but Cancel still returns it whole.
    if (auto* edit = box.findChild<QLineEdit*>())
        edit->setMaxLength(maxLength);
    // A caller cannot tell Cancel from OK on an unchanged text.
    return box.exec() == QDialog::Accepted ? box.textValue() : defaultText;
}

QString QtDialogs::OpenPicture(const QString& title, const QString& initialDir, const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, initialDir, filter);
}

void QtDialogs::ShowModal(QDialog& dialog)
{
    dialog.exec();
}

QString QtDialogs::SaveFile(const QString& title, const QString& initialPath, const QString& filter,
                            QString* chosenFilter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, initialPath, filter, chosenFilter);
}

QString QtDialogs::OpenFile(const QString& title, const QString& initialDir, const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, initialDir, filter);
}

int QtDialogs::Choose(const QString& text, const QString& caption, const QStringList& buttons, const QString& checkText,
                      bool* checked)
{
    QMessageBox box(QMessageBox::Question, caption, ToDisplayLineBreaks(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Kept in the order of `buttons`, so that a button's position here is the index to return.
    QList<QAbstractButton*> pressable;
    for (const QString& caption : buttons)
        pressable.append(box.addButton(caption, QMessageBox::AcceptRole));
    if (!pressable.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(pressable.first()));
        // With a single button, it is both the default and the escape button.
        box.setEscapeButton(pressable.last());
    }
    QCheckBox* check = nullptr;
    if (!checkText.isEmpty() && checked) {
        // The box owns the check box, so its state has to be read before the box goes out of
        // scope.
        check = new QCheckBox(checkText, &box);
        check->setChecked(*checked);
        box.setCheckBox(check);
    }
    box.exec();
    // The state is written back whichever button closed the box, the last one included.
    if (check)
        *checked = check->isChecked();
    // Buttons with captions of their own have no standard code to compare, so the pressed one is
    // looked up by pointer. One that is not in the list counts as the last: with three buttons
    // that is 2, and with an empty list the result is -1.
    const int pressed = int(pressable.indexOf(box.clickedButton()));
    return pressed < 0 ? int(pressable.size()) - 1 : pressed;
}
