#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QAction;
class QMenu;
class QWidget;

// The player's own pictures besides the open dialog: an image file dropped on
// the game window, and the last five files chosen, offered at the end of the
// picture menu and kept in the settings store. Either is handed on as Chosen,
// for the same command as a file chosen in the dialog.
class PictureFileChoices : public QObject {
    Q_OBJECT

public:
    // Reads the list from the settings store.
    PictureFileChoices(QWidget* window, QMenu* pictureMenu);

    // A file that has become the board goes first in the list.
    void Remember(const QString& file);
    // A file that could not be loaded leaves the list.
    void Forget(const QString& file);
    // Both store the whole list first: when the settings write is refused they
    // throw its error and the list and the menu stay as the file holds them.

    const QStringList& Files() const { return files_; }
    // The menu items of the list, most recent first.
    QList<QAction*> Items() const;

signals:
    // The player dropped `file` on the window or chose it in the list.
    void Chosen(const QString& file);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Change(const QStringList& files);
    void ShowInMenu();

    QMenu* menu_;
    QAction* separator_;
    QList<QAction*> items_; // one a place, hidden while the place is empty
    QStringList files_;
    // The places as the settings file holds them, gaps and repeats included;
    // empty when they could not be read.
    QStringList storedPlaces_;
};
