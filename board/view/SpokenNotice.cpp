/*
 * Lets widgets of no size speak through Qt's accessibility layer: Speak stores a line and reports
 * the widget as shown, and the interface made by the factory hands that line out as its name.
 */
#include "board/view/SpokenNotice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class SpokenNoticeAccessible : public QAccessibleWidget {
public:
    explicit SpokenNoticeAccessible(SpokenNotice* notice) : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const SpokenNotice*>(object())->Line();
        return {};
    }
};

QAccessibleInterface* SpokenNoticeFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String("SpokenNotice")) {
        if (auto* notice = qobject_cast<SpokenNotice*>(object))
            return new SpokenNoticeAccessible(notice);
    }
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

} // namespace

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent)
{
    // A static local is set once, so the factory is installed a single time however many notices
    // are made.
    static const bool installed = [] {
        QAccessible::installFactory(SpokenNoticeFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // Nothing to see or press: it only speaks.
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void SpokenNotice::Speak(const QString& line)
{
    line_ = line;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

Announcer::Announcer(QWidget* parent)
{
    for (SpokenNotice*& notice : notices_)
        notice = new SpokenNotice(parent);
}

void Announcer::Speak(const QString& line)
{
    // Steps before speaking, so the first line goes to notice 1, and 15 is followed by 0.
    last_ = (last_ + 1) % NoticeCount;
    notices_[last_]->Speak(line);
}
