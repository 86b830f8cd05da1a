#pragma once

#include "dailytable/TableSettings.h"

#include <QMenu>

class QAction;

// "Отправлять в таблицу дня" under "Игра": what the end of a puzzle of the
// day does with its result, the answer the player may also remember there.
// Stored in the settings store, and read each time the menu opens: so a
// choice remembered at the end of a game shows at once, and the game's start
// reads nothing of it.
class TableSendingMenu : public QMenu {
    Q_OBJECT

public:
    explicit TableSendingMenu(QWidget* parent = nullptr);

    QAction* AskItem = nullptr;
    QAction* AlwaysItem = nullptr;
    QAction* NeverItem = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();
    void CheckStored();
    void Mark(TableSending sending);

    TableSending marked_ = TableSending::Ask;
};
