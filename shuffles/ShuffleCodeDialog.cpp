/*
 * Builds a small dialog that shows a shuffle code in a read-only box, with buttons to copy it and
 * to close. The constructor does all the setup, and the code box it fills is also what copying
 * reads later. The widgets are children of the dialog and are destroyed with it.
 */
#include "shuffles/ShuffleCodeDialog.h"

#include "platform/ErrorBox.h"
#include "platform/help/HelpSystem.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The help topic about shuffle codes and the puzzle of the day.
constexpr int HelpContext = 160;

} // namespace

ShuffleCodeDialog::ShuffleCodeDialog(const QString& code, const QString& puzzleDay, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Код перемешивания"));

    // An empty puzzleDay means an ordinary shuffle; otherwise the heading names that day.
    auto* heading = new QLabel(puzzleDay.isEmpty() ? tr("Код этого перемешивания:")
                                                   : tr("Задача дня за %1, код перемешивания:").arg(puzzleDay),
                               this);
    CodeBox = new QLineEdit(code, this);
    CodeBox->setReadOnly(true);
    QFont large = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Scales the system's size, so 10 points become 15.
    large.setPointSizeF(large.pointSizeF() * 1.5);
    CodeBox->setFont(large);
    CodeBox->setAlignment(Qt::AlignCenter);
    // Preselected, so the keyboard's copy shortcut works once the box has focus.
    CodeBox->selectAll();
    auto* note = new QLabel(tr("С этим кодом любой сыграет то же перемешивание: "
                               "«Игра → Играть по коду…»."),
                            this);
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    // ActionRole emits neither accepted nor rejected, so copying leaves the dialog open.
    CopyButton = buttons->addButton(tr("Копировать"), QDialogButtonBox::ActionRole);
    // The standard Close button has the reject role, which is what triggers the rejected signal
    // connected below.
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setText(tr("Закрыть"));
    close->setDefault(true);
    connect(CopyButton, &QPushButton::clicked, this, Guarded([this] { CopyCode(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(CodeBox);
    layout->addWidget(note);
    layout->addWidget(buttons);

    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, Guarded([] { ShowHelpTopic(HelpContext); }));
}

void ShuffleCodeDialog::CopyCode()
{
    QGuiApplication::clipboard()->setText(CodeBox->text());
}
