#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenu;

// Items of the game window's menus, made before their texts: those come from
// the window's RetranslateUi, in the player's language.
QAction* AddItem(QMenu* menu, int tag = 0);
void SetTexts(QAction* item, const QString& caption, const QString& hint);

// The items of `items` that carry a mark.
QList<QAction*> CheckedItems(const QList<QAction*>& items);

// A checkable item flips its own mark when chosen; the commands set the marks
// themselves, and a command the player declines must leave them as they were.
void UndoToggle(QAction* item);
