// The floor of the start-up benchmark: the least a Qt 6 game window of this kind
// does before its first frame — a main window with a menu bar, a status bar and
// a 3 × 3 board cut from a picture compiled into the program, painted once.

#include "app/QuitAfterFirstPaint.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>

namespace {

class Board : public QWidget {
public:
    explicit Board(const QImage& picture, QWidget* parent) : QWidget(parent)
    {
        const int w = picture.width() / 3;
        const int h = picture.height() / 3;
        for (int cell = 0; cell < 9; ++cell)
            tiles_.append(picture.copy(cell % 3 * w, cell / 3 * h, w, h));
        setFixedSize(picture.width() + 3 + 44, picture.height() + 3 + 44);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 128, 0));
        for (int cell = 0; cell < tiles_.size(); ++cell) {
            const QImage& tile = tiles_[cell];
            painter.drawImage(22 + cell % 3 * (tile.width() + 1), 22 + cell / 3 * (tile.height() + 1), tile);
        }
    }

private:
    QList<QImage> tiles_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    for (const char* title : {"Game", "Picture", "Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    auto* board = new Board(QImage(QStringLiteral(":/pictures/3.bmp")), &window);
    window.setCentralWidget(board);
    board->installEventFilter(new QuitAfterFirstPaint(&window));
    window.show();
    return app.exec();
}
