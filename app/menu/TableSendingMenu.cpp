/*
 * Offers three answers for sending the puzzle of the day as one exclusive group. A click writes
 * the answer to the store and then marks it; opening the menu marks what the store holds. Both
 * paths end in Mark, which also records the answer in marked_, so that a failed write can return
 * to it.
 */
#include "app/menu/TableSendingMenu.h"

#include "dailytable/TableSettings.h"
#include "platform/ErrorBox.h"

#include <QActionGroup>
#include <QEvent>

TableSendingMenu::TableSendingMenu(QWidget* parent) : QMenu(parent)
{
    auto* group = new QActionGroup(this);
    AskItem = group->addAction(QString());
    AlwaysItem = group->addAction(QString());
    NeverItem = group->addAction(QString());
    const std::pair<QAction*, TableSending> choices[]
        = {{AskItem, TableSending::Ask}, {AlwaysItem, TableSending::Always}, {NeverItem, TableSending::Never}};
    for (const auto& choice : choices) {
        QAction* item = choice.first;
        item->setCheckable(true);
        // The value is copied into the handler, because choices is gone once the constructor
        // returns.
        connect(item, &QAction::triggered, this, Guarded([this, sending = choice.second] {
                    // A refused write leaves the mark on the choice stored.
                    try {
                        WriteTableSending(sending);
                    } catch (...) {
                        // Qt has checked the clicked item before triggered is emitted, so the mark
                        // must be moved back.
                        Mark(marked_);
                        // Passed on to Guarded, which wraps this handler; swallowed here, the
                        // error would go no further.
                        throw;
                    }
                    Mark(sending);
                }));
    }
    addActions(group->actions());
    connect(this, &QMenu::aboutToShow, this, [this] { CheckStored(); });
    RetranslateUi();
}

void TableSendingMenu::changeEvent(QEvent* event)
{
    QMenu::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
}

void TableSendingMenu::RetranslateUi()
{
    setTitle(tr("Отправлять в таблицу дня"));
    menuAction()->setStatusTip(tr("Что делать с решенной задачей дня"));
    AskItem->setText(tr("Спрашивать"));
    AskItem->setStatusTip(tr("Спрашивать после каждой задачи дня, отправлять ли ее в таблицу"));
    AlwaysItem->setText(tr("Всегда"));
    AlwaysItem->setStatusTip(tr("Отправлять решенную задачу дня в таблицу без вопроса"));
    NeverItem->setText(tr("Никогда"));
    NeverItem->setStatusTip(tr("Не отправлять задачи дня в таблицу и не спрашивать"));
}

void TableSendingMenu::CheckStored()
{
    TableSending stored = TableSending::Ask;
    // If the read throws, stored keeps Ask and that item is marked.
    RunShowingErrors([&] { stored = ReadTableSending(); });
    Mark(stored);
}

void TableSendingMenu::Mark(TableSending sending)
{
    marked_ = sending;
    // setChecked does not emit triggered, so marking an item writes nothing to the store.
    AskItem->setChecked(sending == TableSending::Ask);
    AlwaysItem->setChecked(sending == TableSending::Always);
    NeverItem->setChecked(sending == TableSending::Never);
}
