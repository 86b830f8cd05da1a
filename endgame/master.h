#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QTreeWidget;
class QFrame;
class TGradBtn;
class TTdStr;

// The best-results table: a borderless maroon dialog with the heading, the ten
// places of one board size and the gradient button "Закрыть".
class TBestUser : public QDialog {
    Q_OBJECT

public:
    explicit TBestUser(QWidget* parent = nullptr);

    void GradBtn23Click();
    // The column titles and the button in the player's language.
    void RetranslateUi();

    QFrame* Panel1;
    QLabel* Label2;
    TGradBtn* GradBtn23;
    QTreeWidget* ListView1;
    TTdStr* TdStr1;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
};

// Appends one row to the table: the points, then the name and the date.
void AddResultRow(const QString& points, const QString& name, const QString& date, void* data, QTreeWidget* list);

// Merges a result into the ten best of its board size, writes them back and
// then shows the table modally. `values`: the results file name (relative to the
// program's folder), the board size, the player's name, the points and the
// heading. Neither points nor name: the stored places are only shown (and
// rewritten). A refused write throws before anything is shown.
void ShowBestResults(const QStringList& values);
