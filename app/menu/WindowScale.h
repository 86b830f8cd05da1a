#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <utility>

class BoardView;
class QAction;
class QMainWindow;
class QMenu;
class QTimer;

// The size of the game window, with the board filling its client area at any
// size the player gives it, never smaller than the board's first window.
// "Обычный размер" (Ctrl+0) returns to that window and "Во весь экран" (F11)
// toggles full screen. The size is remembered as "Масштаб", the board's scale in
// percent of its first window, when the player has stopped resizing.
class WindowScale : public QObject {
    Q_OBJECT

public:
    // Adds its items to the end of `menu`; `recentre` places the window in the
    // middle of the screen.
    WindowScale(QMainWindow& window, BoardView& view, QMenu& menu, std::function<void()> recentre);

    QAction* NormalSizeItem() const { return normalSize_; }
    QAction* FullScreenItem() const { return fullScreen_; }
    void RetranslateUi();

    // The stored value that a level or picture change writes with its own: the
    // new board comes in its first window.
    static std::pair<QString, QString> FirstWindowValue();
    // The remembered scale in percent (100: the first window).
    int StoredPercent() const { return storedPercent_; }

    // After the board was rebuilt: the window's smallest size follows the board,
    // and the board fills the window as it is.
    void FitBoard();
    // At start: the window at the remembered scale, as far as the screen holds it.
    void ShowStoredSize();
    // The board's first window, for a new board. A full-screen or maximized
    // window stays so, and comes to that size when the player leaves that state.
    void ShowFirstWindow();
    // "Обычный размер": the first window, also out of full screen, remembered.
    void ShowNormalSize();
    void ToggleFullScreen();
    // Escape: true when it ended full screen.
    bool LeaveFullScreen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Resize(int percent);
    void StoreScale();

    QMainWindow& window_;
    // The window's client area, kept from the start: the filter still sees its
    // events while the window is being destroyed, when it is a QMainWindow no more.
    QWidget& client_;
    BoardView& view_;
    std::function<void()> recentre_;
    QAction* normalSize_ = nullptr;
    QAction* fullScreen_ = nullptr;
    QTimer* storeTimer_ = nullptr;
    int storedPercent_ = 100;
    // A new board came while the window was full screen or maximized.
    bool firstWindowPending_ = false;
};
