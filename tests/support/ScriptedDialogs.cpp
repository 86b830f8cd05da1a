/*
 * Stands in for the application's dialogs while a test runs. A call records what it was shown,
 * then takes the next answer from the queue of its kind, so a test fills the queues before it
 * triggers the code and reads the records afterwards.
 */
#include "tests/support/ScriptedDialogs.h"

#include <QProgressDialog>
#include <QTest>

ScriptedDialogs::ScriptedDialogs() : previous_(SetAppDialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs()
{
    // Puts back what the constructor replaced, so nested instances must go in the reverse order of
    // their making.
    SetAppDialogs(previous_);
}

MsgResult ScriptedDialogs::MessageBox(const QString& text, const QString& caption, MsgButtons buttons, MsgIcon icon,
                                      MsgResult defaultButton)
{
    messages.append({text, caption, buttons, icon, defaultButton});
    // A box with only an OK button asks nothing, so it uses up no queued answer.
    if (buttons == MsgButtons::Ok)
        return MsgResult::Ok;
    if (messageAnswers.isEmpty()) {
        // qFail records the failure but does not stop the test, so an answer must still be
        // returned for the calling code to go on.
        QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + text), __FILE__, __LINE__);
        return MsgResult::No;
    }
    return messageAnswers.takeFirst();
}

QString ScriptedDialogs::InputBox(const QString& caption, const QString& prompt, const QString& defaultText,
                                  int maxLength)
{
    inputs.append({caption, prompt, defaultText, maxLength});
    if (inputAnswers.isEmpty()) {
        QTest::qFail("unexpected input box", __FILE__, __LINE__);
        return defaultText;
    }
    const std::optional<QString> answer = inputAnswers.takeFirst();
    // An answer is cut to the length limit: "abcdef" with a limit of 4 gives "abcd". Cancel
    // returns the default text.
    return answer ? answer->left(maxLength) : defaultText;
}

QString ScriptedDialogs::OpenPicture(const QString& title, const QString&, const QString&)
{
    pictureTitles.append(title);
    if (pictureAnswers.isEmpty()) {
        QTest::qFail("unexpected picture dialog", __FILE__, __LINE__);
        return {};
    }
    return pictureAnswers.takeFirst();
}

void ScriptedDialogs::ShowModal(QDialog& dialog)
{
    // Tested first because a progress dialog is a QDialog too; it must not reach onModal or add to
    // the modal count.
    if (auto* progress = qobject_cast<QProgressDialog*>(&dialog)) {
        ++progressCount;
        if (onProgress)
            onProgress(*progress);
        return;
    }
    ++modalCount;
    if (onModal)
        onModal(dialog);
}

QString ScriptedDialogs::SaveFile(const QString& title, const QString&, const QString&, QString* chosenFilter)
{
    if (chosenFilter)
        *chosenFilter = filterAnswer;
    // Shares the answer queue and the title record with the open dialog, so mixed calls take
    // answers in the order they come. The filter is set even when the answer is Cancel.
    return OpenFile(title, QString(), QString());
}

QString ScriptedDialogs::OpenFile(const QString& title, const QString&, const QString&)
{
    fileTitles.append(title);
    if (fileAnswers.isEmpty()) {
        QTest::qFail("unexpected file dialog", __FILE__, __LINE__);
        return {};
    }
    return fileAnswers.takeFirst();
}

int ScriptedDialogs::Choose(const QString& text, const QString&, const QStringList& buttons, const QString& checkText,
                            bool* checked)
{
    choices.append({text, buttons, checkText, checked && *checked});
    // Unlike the other boxes, this one does not fail the test when unscripted. Three buttons give
    // 2, and the check box keeps its state.
    if (choiceAnswers.isEmpty())
        return int(buttons.size()) - 1;
    const ChoiceAnswer answer = choiceAnswers.takeFirst();
    if (checked && answer.checked)
        *checked = *answer.checked;
    return answer.button;
}
