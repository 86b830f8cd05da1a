#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

// The help viewer: the pages of the help document with back, forward and a way
// home to the contents. It is a window of its own beside the game, and closing
// the game's main window still ends the program while it is open.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows `page` (a page of the help document), keeping the way back.
    void showPage(const QUrl& page);

    // Makes the window visible, restored and active.
    void bringToFront();

    QUrl currentPage() const;
    QString currentTitle() const;

    QTextBrowser* Browser = nullptr;
    QToolButton* ContentsButton = nullptr;
    QToolButton* BackButton = nullptr;
    QToolButton* ForwardButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();
    void UpdateTitle();

    bool shownOnce_ = false;
};
