#include "dailytable/window/DayTableWindow.h"

#include "board/game/GameClock.h"
#include "board/shuffle/DailyPuzzle.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

constexpr int SmallestSize = 3;
constexpr int LargestSize = 9;

enum Column { PlaceColumn, NameColumn, MovesColumn, TimeColumn, ColumnCount };

bool SameRow(const DayTableRow& a, const DayTableRow& b)
{
    return a.place == b.place && a.name == b.name && a.moves == b.moves && a.timeMs == b.timeMs;
}

} // namespace

DayTableWindow::DayTableWindow(int size, QDate today, QWidget* parent)
    : QDialog(parent), today_(today), day_(today), size_(std::clamp(size, SmallestSize, LargestSize))
{
    PreviousButton = new QToolButton(this);
    PreviousButton->setText(QStringLiteral("‹"));
    NextButton = new QToolButton(this);
    NextButton->setText(QStringLiteral("›"));
    DayLabel = new QLabel(this);
    DayLabel->setAlignment(Qt::AlignCenter);
    SizeBox = new QComboBox(this);
    for (int n = SmallestSize; n <= LargestSize; ++n)
        SizeBox->addItem(QStringLiteral("%1×%1").arg(n), n);
    SizeBox->setCurrentIndex(size_ - SmallestSize);
    Status = new QLabel(this);
    Status->setWordWrap(true);
    Rows = new QTableWidget(0, ColumnCount, this);
    Rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    Rows->verticalHeader()->hide();
    Rows->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    // The arrows are the days here, not the cells.
    Rows->setTabKeyNavigation(false);

    auto* days = new QHBoxLayout;
    days->addWidget(PreviousButton);
    days->addWidget(DayLabel, 1);
    days->addWidget(NextButton);
    days->addWidget(SizeBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(days);
    layout->addWidget(Status);
    layout->addWidget(Rows, 1);
    resize(420, 420);

    connect(PreviousButton, &QToolButton::clicked, this, [this] { PreviousDay(); });
    connect(NextButton, &QToolButton::clicked, this, [this] { NextDay(); });
    // The days wherever the focus is in the window: the rows have no use for
    // the arrows across, being selected whole.
    connect(new QShortcut(QKeySequence(Qt::Key_Left), this), &QShortcut::activated, this, [this] { PreviousDay(); });
    connect(new QShortcut(QKeySequence(Qt::Key_Right), this), &QShortcut::activated, this, [this] { NextDay(); });
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { emit HelpRequested(HelpContext); });
    connect(SizeBox, &QComboBox::activated, this, [this](int index) { SelectSize(SizeBox->itemData(index).toInt()); });
    RetranslateUi();
}

void DayTableWindow::RetranslateUi()
{
    setWindowTitle(tr("Таблица дня"));
    PreviousButton->setAccessibleName(tr("Предыдущий день"));
    PreviousButton->setToolTip(PreviousButton->accessibleName());
    NextButton->setAccessibleName(tr("Следующий день"));
    NextButton->setToolTip(NextButton->accessibleName());
    SizeBox->setAccessibleName(tr("Размер поля"));
    Rows->setAccessibleName(tr("Таблица дня"));
    Rows->setHorizontalHeaderLabels({tr("Место"), tr("Имя"), tr("Ходы"), tr("Время")});
    ShowDay();
    if (shown_)
        ShowTable(*shown_);
    else if (unavailable_)
        ShowUnavailable(day_, size_);
    else
        Status->setText(tr("Загрузка…"));
}

void DayTableWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
}

void DayTableWindow::PreviousDay()
{
    day_ = day_.addDays(-1);
    ShowDay();
    Read();
}

void DayTableWindow::NextDay()
{
    if (day_ >= today_)
        return;
    day_ = day_.addDays(1);
    ShowDay();
    Read();
}

void DayTableWindow::SelectSize(int size)
{
    if (size < SmallestSize || size > LargestSize || size == size_)
        return;
    size_ = size;
    SizeBox->setCurrentIndex(size_ - SmallestSize);
    Read();
}

void DayTableWindow::ShowDay()
{
    DayLabel->setText(tr("Задача дня за %1").arg(PuzzleDayText(day_)));
    DayLabel->setAccessibleName(DayLabel->text());
    NextButton->setEnabled(day_ < today_);
}

void DayTableWindow::Read()
{
    shown_.reset();
    unavailable_ = false;
    Rows->setRowCount(0);
    Status->setText(tr("Загрузка…"));
    emit ReadWanted(day_, size_);
}

void DayTableWindow::ShowTable(const DayTable& table)
{
    if (table.date != day_ || table.size != size_)
        return;
    shown_ = table;
    unavailable_ = false;
    Status->setText(tr("Задачу решили %n игроков", nullptr, int(std::min<std::int64_t>(table.solvers, INT_MAX))));
    Rows->setRowCount(0);
    bool ownShown = false;
    for (const DayTableRow& row : table.rows) {
        const bool own = table.you && SameRow(row, *table.you);
        ownShown = ownShown || own;
        AddRow(row, own);
    }
    // Below the top of the table the player still finds their own place.
    if (table.you && !ownShown)
        AddRow(*table.you, true);
    Rows->resizeColumnsToContents();
}

void DayTableWindow::ShowUnavailable(QDate day, int size)
{
    if (day != day_ || size != size_)
        return;
    shown_.reset();
    unavailable_ = true;
    Rows->setRowCount(0);
    Status->setText(tr("Нет связи с сервером таблицы"));
}

void DayTableWindow::AddRow(const DayTableRow& row, bool own)
{
    const int index = Rows->rowCount();
    Rows->insertRow(index);
    const QString cells[ColumnCount]
        = {QString::number(row.place), row.name, QString::number(row.moves), FormatClockTime(row.timeMs / 1000)};
    const QString spoken = own ? tr("Место %1: %2, %3, %4 — это вы") : tr("Место %1: %2, %3, %4");
    const QString rowText
        = spoken.arg(cells[PlaceColumn], row.name,
                     tr("%n ходов", nullptr, int(std::min<std::int64_t>(row.moves, INT_MAX))), cells[TimeColumn]);
    for (int column = 0; column < ColumnCount; ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        item->setData(Qt::AccessibleTextRole, rowText);
        // Marked as the player's own for the eye and for the code that reads the rows.
        item->setData(Qt::UserRole, own);
        if (own) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            item->setBackground(palette().color(QPalette::Highlight).lighter(170));
        }
        Rows->setItem(index, column, item);
    }
}

QString DayTableWindow::StatusText() const
{
    return Status->text();
}

QString DayTableWindow::RowsText() const
{
    QStringList lines;
    for (int row = 0; row < Rows->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < ColumnCount; ++column)
            cells.append(Rows->item(row, column)->text());
        if (Rows->item(row, 0)->data(Qt::UserRole).toBool())
            cells.append(tr("вы"));
        lines.append(cells.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n'));
}
