/*
 * Small helpers for menu items: making one with an empty text and a tag as its data, setting its
 * texts, and collecting or flipping marks.
 */
#include "app/menu/MenuItems.h"

#include <QAction>
#include <QMenu>

QAction* AddItem(QMenu* menu, int tag)
{
    QAction* item = menu->addAction(QString());
    item->setData(tag);
    return item;
}

void SetTexts(QAction* item, const QString& caption, const QString& hint)
{
    item->setText(caption);
    item->setStatusTip(hint);
}

QList<QAction*> CheckedItems(const QList<QAction*>& items)
{
    QList<QAction*> checked;
    for (QAction* item : items) {
        if (item->isChecked())
            checked.append(item);
    }
    return checked;
}

void UndoToggle(QAction* item)
{
    // Does not emit triggered, so the item's command is not run again.
    item->setChecked(!item->isChecked());
}
