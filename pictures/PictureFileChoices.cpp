#include "pictures/PictureFileChoices.h"

#include "pictures/PictureDialog.h"
#include "pictures/RecentPictureList.h"
#include "platform/ErrorBox.h"
#include "settings/Settings.h"

#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

namespace {

const QString Section = QStringLiteral("Pelmora");

QStringList ReadRecentPicturePlaces()
{
    QStringList places;
    for (int place = 0; place < RecentPictureCount; ++place)
        places.append(RegReadString(Section, RecentPictureValue(place), QString()));
    return places;
}

// The picture file a drag carries, or "" when the game has no use for it.
QString PictureOfDrag(const QDropEvent* event)
{
    return event->mimeData()->hasUrls() ? DroppedPictureFile(event->mimeData()->urls()) : QString();
}

} // namespace

PictureFileChoices::PictureFileChoices(QWidget* window, QMenu* pictureMenu)
    : QObject(window), menu_(pictureMenu), separator_(pictureMenu->addSeparator())
{
    // The items stay for the window's life, so that choosing one may reorder
    // the list while the menu still delivers that item's signal.
    for (int place = 0; place < RecentPictureCount; ++place) {
        QAction* item = menu_->addAction(QString());
        connect(item, &QAction::triggered, this, Guarded([this, item] { emit Chosen(item->data().toString()); }));
        items_.append(item);
    }
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    RunShowingErrors([this] {
        storedPlaces_ = ReadRecentPicturePlaces();
        files_ = RecentPicturesOfPlaces(storedPlaces_);
    });
    ShowInMenu();
}

void PictureFileChoices::Remember(const QString& file)
{
    Change(WithRecentPicture(files_, file));
}

void PictureFileChoices::Forget(const QString& file)
{
    Change(WithoutRecentPicture(files_, file));
}

void PictureFileChoices::Change(const QStringList& files)
{
    // Every place in one write, the empty ones too: a file left in a place the
    // list skipped would come back at the next start.
    const QStringList places = RecentPicturePlaces(files);
    if (places != storedPlaces_) {
        QList<std::pair<QString, QString>> values;
        for (int place = 0; place < RecentPictureCount; ++place)
            values.append({RecentPictureValue(place), places[place]});
        RegWriteStrings(Section, values);
        storedPlaces_ = places;
    }
    files_ = files;
    ShowInMenu();
}

void PictureFileChoices::ShowInMenu()
{
    separator_->setVisible(!files_.isEmpty());
    for (int place = 0; place < RecentPictureCount; ++place) {
        QAction* item = items_[place];
        const QString file = files_.value(place);
        QString name = QFileInfo(file).fileName();
        item->setText(QStringLiteral("&%1 %2").arg(place + 1).arg(name.replace(u'&', QStringLiteral("&&"))));
        item->setStatusTip(file);
        item->setData(file);
        item->setVisible(!file.isEmpty());
    }
}

QList<QAction*> PictureFileChoices::Items() const
{
    return items_.mid(0, files_.size());
}

bool PictureFileChoices::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (PictureOfDrag(drag).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString file = PictureOfDrag(drop);
        if (file.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // The drag's source waits for the drop to end; the question during a
        // game and the loading come after it.
        QTimer::singleShot(0, this, Guarded([this, file] { emit Chosen(file); }));
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
