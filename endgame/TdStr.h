#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

// A scratch list of code page 1251 lines owned by a form. Assigning Strings
// copies the lines into the owned list; the list itself is never replaced.
class TTdStr : public QObject {
    Q_OBJECT

public:
    explicit TTdStr(QObject* owner = nullptr) : QObject(owner) {}

    const QList<QByteArray>& Strings() const { return strings_; }
    void SetStrings(const QList<QByteArray>& lines)
    {
        strings_.clear();
        strings_.append(lines);
    }

private:
    QList<QByteArray> strings_;
};
