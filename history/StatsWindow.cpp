/*
 * Shows the player's records as a table by board size, two charts over time and a list of one
 * size's games. records_ and sizes_ feed the table and the charts, while the list comes from the
 * journal when its tab is in front. SelectSize is the common path for a change of size: it stores
 * selected_, then brings the table row, the chart lines and the list into line with it. An import
 * replaces the records and rebuilds the views in the same order as the constructor. Journal
 * functions may be missing, so they are tested before a call or their button is disabled.
 */
#include "history/StatsWindow.h"

#include "board/game/GameClock.h"
#include "board/shuffle/ShuffleCode.h"
#include "dailytable/ShareLine.h"
#include "platform/ErrorBox.h"
#include "platform/ScreenFit.h"

#include <QAbstractTableModel>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDateTimeAxis>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#ifdef PELMORA_TEST_HOOKS
#include <QFile>
#endif

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The help topic about this window.
constexpr int HelpContext = 120;
// Room for the charts even while few sizes are listed.
constexpr QSize OpeningSize(1000, 660);
// Distinct colours for the menu's sizes; other sizes take them round again.
const QColor SeriesColours[] = {
    QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28),
    QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2),
};
constexpr qint64 DayMs = qint64(24) * 60 * 60 * 1000;
// A series with more games than this is drawn as a line alone.
constexpr qsizetype MarkedPoints = 300;
// Limits what is drawn, not what is measured: the axes still take their range from the full list
// of points.
constexpr int ChartPointsAtMost = 1000;

QString SizeName(int size)
{
    return StatsWindow::tr("%1 х %1").arg(size);
}

QString Dash()
{
    return QStringLiteral("—");
}

QString MovesText(std::optional<double> moves)
{
    // A whole number is shown without decimals and others with one: 28.0 gives 28, while 31.27 is
    // rounded to 31.3 with the locale's own decimal sign.
    return moves ? QLocale().toString(*moves, 'f', std::floor(*moves) == *moves ? 0 : 1) : Dash();
}

QString TimeText(std::optional<double> seconds)
{
    // Averages are fractions of a second, so they are rounded to the nearest one: 75.6 is shown as
    // 76 seconds.
    return seconds ? FormatClockTime(std::llround(*seconds)) : Dash();
}

template <typename T>
std::optional<double> AsDouble(std::optional<T> value)
{
    // Lets whole-number results share the text functions with averages; no result stays no result
    // and ends up as a dash.
    return value ? std::optional<double>(double(*value)) : std::nullopt;
}

// An average of the last games, then the best one ever: "31,3 / 28,7".
QString AverageText(const RollingAverage& average, const std::function<QString(std::optional<double>)>& text)
{
    // Without a current average there is a single dash instead of a pair. With one, the best goes
    // through the same text function, which has its own dash for a missing value.
    if (!average.current)
        return Dash();
    return text(average.current) + QStringLiteral(" / ") + text(average.best);
}

QString OutcomeText(GameOutcome outcome)
{
    switch (outcome) {
    case GameOutcome::Solved:
        return StatsWindow::tr("собрана");
    case GameOutcome::Stopped:
        return StatsWindow::tr("остановлена");
    case GameOutcome::LevelChanged:
        return StatsWindow::tr("другой уровень");
    case GameOutcome::PictureChanged:
        return StatsWindow::tr("другой рисунок");
    case GameOutcome::WindowClosed:
        return StatsWindow::tr("окно закрыто");
    // Leaves the switch for the text below it, which also serves a value that matches no case.
    case GameOutcome::Open:
        break;
    }
    return StatsWindow::tr("не закончена");
}

} // namespace

// A game's shuffle code, the puzzle of the day marked; empty for a board no
// seed made or a size without codes.
QString CodeText(const JournalGame& game)
{
    // The seed is tested before it is dereferenced below, and the size before a code is asked for.
    if (!game.shuffleSeed || !HasShuffleCode(game.size))
        return {};
    const QString code = ShuffleCodeText({game.size, *game.shuffleSeed});
    return game.puzzleDay ? StatsWindow::tr("%1, задача дня").arg(code) : code;
}

// The games of one size for the list: a model, so that a size with a hundred
// thousand games costs no more than the rows on the screen.
class GameListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetGames(QList<JournalGame> games)
    {
        // The list must change between these two calls: they tell the view to drop its rows, its
        // selection and its current index, which would otherwise refer to games that are gone.
        beginResetModel();
        games_ = std::move(games);
        endResetModel();
    }
    const QList<JournalGame>& Games() const { return games_; }

    // The rows are a flat list, so a valid parent, which would be one of the cells, has no
    // children. The column count follows the same rule.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(games_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 6; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::TextAlignmentRole)
            return QVariant(index.column() == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        if (role != Qt::DisplayRole)
            return {};
        // Valid rows are those below games_.size(). The reference spares a copy of the game for
        // each cell painted.
        const JournalGame& game = games_[index.row()];
        switch (index.column()) {
        case 0:
            return QLocale().toString(QDateTime::fromMSecsSinceEpoch(game.startMs), QLocale::ShortFormat);
        case 1:
            return game.movesCounted;
        case 2:
            // Whole seconds, cut and not rounded: 59,999 ms is shown as 59 seconds.
            return FormatClockTime(game.timeMs / 1000);
        case 3:
            return game.hint ? StatsWindow::tr("да") : QString();
        case 4:
            return OutcomeText(game.outcome);
        default:
            return CodeText(game);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        const QStringList headings{StatsWindow::tr("Начата"),    StatsWindow::tr("Ходов"), StatsWindow::tr("Время"),
                                   StatsWindow::tr("Подсказка"), StatsWindow::tr("Итог"),  StatsWindow::tr("Код")};
        // The order of the headings must match the cases in data(). value() gives an empty string
        // for a section outside the list, where indexing would fail.
        return headings.value(section);
    }

private:
    QList<JournalGame> games_;
};

StatsWindow::StatsWindow(const StatsRecords& records, int selectedSize, QWidget* parent, StatsJournalAccess journal)
    : QDialog(parent), records_(records), sizes_(ListedSizes(records)), selected_(selectedSize),
      journal_(std::move(journal))
{
    setWindowTitle(tr("Статистика"));

    Table = new QTableWidget(this);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->verticalHeader()->hide();
    FillTable();

    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("tabs"));
    // These take tab indexes 0 and 1, and the games page added later takes 2. BuildCharts and
    // ShowGames use those numbers, so the order of the tabs must not change without them.
    for (const QString& title : {tr("Ходы"), tr("Время")}) {
        auto* view = new QChartView;
        view->setRenderHint(QPainter::Antialiasing);
        Tabs->addTab(view, title);
    }
    // Needs the two chart views above, which it finds through Tabs.
    BuildCharts();

    auto* gamesPage = new QWidget;
    gameList_ = new GameListModel(this);
    Games = new QTableView(gamesPage);
    Games->setModel(gameList_);
    Games->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Games->setSelectionBehavior(QAbstractItemView::SelectRows);
    Games->setSelectionMode(QAbstractItemView::SingleSelection);
    Games->verticalHeader()->hide();
    Games->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ReplayButton = new QPushButton(tr("Повтор"), gamesPage);
    ReplayButton->setObjectName(QStringLiteral("replay"));
    // Stays off until ShowGames has filled the list and found something to play.
    ReplayButton->setEnabled(false);
    ShareButton = new QPushButton(tr("Поделиться результатом"), gamesPage);
    ShareButton->setObjectName(QStringLiteral("share"));
    ShareButton->setEnabled(false);
    auto* gameButtons = new QHBoxLayout;
    gameButtons->addStretch(1);
    gameButtons->addWidget(ShareButton);
    gameButtons->addWidget(ReplayButton);
    auto* gamesLayout = new QVBoxLayout(gamesPage);
    gamesLayout->addWidget(Games, 1);
    gamesLayout->addLayout(gameButtons);
    Tabs->addTab(gamesPage, tr("Игры"));

    auto* note = new QLabel(tr("Игры, собранные с подсказкой, считаются сыгранными и собранными, "
                               "но в лучшие и средние результаты и в графики не входят. Средние из 5 "
                               "и из 12: последних игр / лучшее, без лучшей и худшей игры."),
                            this);
    note->setWordWrap(true);
    StreakLabel = new QLabel(this);
    StreakLabel->setObjectName(QStringLiteral("streak"));
    // Without the journal's function the label is hidden and its text is left empty.
    StreakLabel->setVisible(bool(journal_.dailyStreak));
    if (journal_.dailyStreak)
        StreakLabel->setText(tr("Задача дня решена дней подряд: %1").arg(journal_.dailyStreak()));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Закрыть"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ExportButton = buttons->addButton(tr("Экспорт…"), QDialogButtonBox::ActionRole);
    ImportButton = buttons->addButton(tr("Импорт…"), QDialogButtonBox::ActionRole);
    ExportButton->setObjectName(QStringLiteral("export"));
    ImportButton->setObjectName(QStringLiteral("import"));
    ExportButton->setEnabled(bool(journal_.exportGames));
    ImportButton->setEnabled(bool(journal_.importGames));
    connect(ExportButton, &QPushButton::clicked, this, Guarded([this] { journal_.exportGames(); }));
    connect(ImportButton, &QPushButton::clicked, this, Guarded([this] { Import(); }));
    // With no current row -1 is passed on, which ReplayRow turns away. ShareRow below is given the
    // same value.
    connect(ReplayButton, &QPushButton::clicked, this,
            Guarded([this] { ReplayRow(Games->currentIndex().isValid() ? Games->currentIndex().row() : -1); }));
    connect(ShareButton, &QPushButton::clicked, this,
            Guarded([this] { ShareRow(Games->currentIndex().isValid() ? Games->currentIndex().row() : -1); }));
    // setModel gives the view a new selection model, so this connection must come after it. An
    // invalid index has row -1, for which there is no line to share, and the button goes off.
    connect(Games->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Guarded([this](const QModelIndex& current) {
                ShareButton->setEnabled(ShareLineOfRow(current.row()).has_value());
            }));
    connect(Games, &QTableView::doubleClicked, this,
            Guarded([this](const QModelIndex& index) { ReplayRow(index.row()); }));
    // The games are asked for when their tab comes to the front, so that opening the window does
    // not wait for a long list.
    connect(Tabs, &QTabWidget::currentChanged, this, Guarded([this] { ShowGames(); }));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Table);
    layout->addWidget(Tabs, 1);
    layout->addWidget(StreakLabel);
    layout->addWidget(note);
    layout->addWidget(buttons);

    connect(Table, &QTableWidget::currentCellChanged, this, Guarded([this](int row) {
                if (row >= 0 && row < sizes_.size())
                    SelectSize(sizes_[row]);
            }));
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    // The window cannot open help itself; whoever created it connects this signal to something
    // that can.
    connect(help, &QShortcut::activated, this, [this] { emit HelpRequested(HelpContext); });

    // Comes after the connections and after all the views are filled, since it touches the table,
    // both charts and the list. A size that is not listed selects no row.
    SelectSize(selectedSize);
    // Needs the layout and the table width that FillTable has worked out.
    resize(WantedSize());
}

void StatsWindow::FillTable()
{
    // Two lines each, so that the columns stay narrow enough for the window.
    const QStringList headings{tr("Доска"),
                               tr("Начато"),
                               tr("Собрано"),
                               tr("С\nподсказкой"),
                               tr("Меньше всего\nходов"),
                               tr("Ходов\nв среднем"),
                               tr("Лучшее\nвремя"),
                               tr("Время\nв среднем"),
                               tr("Ходов, из 5\nсейчас / лучшее"),
                               tr("Ходов, из 12\nсейчас / лучшее"),
                               tr("Время, из 5\nсейчас / лучшее"),
                               tr("Время, из 12\nсейчас / лучшее")};
    Table->setColumnCount(int(headings.size()));
    Table->setHorizontalHeaderLabels(headings);
    Table->setRowCount(int(sizes_.size()));
    for (int row = 0; row < sizes_.size(); ++row) {
        const auto found = records_.find(sizes_[row]);
        // A listed size without a record is summarized from an empty one, so it still gets its
        // row.
        const SizeSummary summary = Summarize(sizes_[row], found == records_.end() ? SizeRecord() : found->second);
        const QStringList cells{SizeName(summary.size),
                                QString::number(summary.started),
                                QString::number(summary.solved),
                                QString::number(summary.solvedWithHint),
                                MovesText(AsDouble(summary.bestMoves)),
                                MovesText(summary.averageMoves),
                                TimeText(AsDouble(summary.bestSeconds)),
                                TimeText(summary.averageSeconds),
                                AverageText(summary.movesOf5, MovesText),
                                AverageText(summary.movesOf12, MovesText),
                                AverageText(summary.secondsOf5, TimeText),
                                AverageText(summary.secondsOf12, TimeText)};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            // The table takes ownership of the item and deletes the one it replaces, so the method
            // can run again after an import.
            Table->setItem(row, column, item);
        }
    }
    // The columns share the table's width equally, none narrower than the widest
    // heading or cell, so that every heading stays whole in either language; a
    // table wider than the window scrolls.
    Table->resizeColumnsToContents();
    int widest = 0;
    for (int column = 0; column < Table->columnCount(); ++column)
        widest = std::max(widest, Table->columnWidth(column));
    QHeaderView* header = Table->horizontalHeader();
    // The widest column becomes the minimum for all of them, and Stretch then shares out whatever
    // width is left over.
    header->setMinimumSectionSize(widest);
    header->setSectionResizeMode(QHeaderView::Stretch);
    // The width at which no column needs scrolling: with 12 columns of at least 90 pixels and a
    // frame of 1 it is 1082. WantedSize reads it.
    wholeTableWidth_ = widest * Table->columnCount() + 2 * Table->frameWidth();
    // Every row in sight, with room for the scroll bar below them: the table has
    // at most a row per board size.
    Table->setMinimumHeight(header->sizeHint().height() + Table->verticalHeader()->length() + 2 * Table->frameWidth()
                            + Table->horizontalScrollBar()->sizeHint().height());
}

QSize StatsWindow::WantedSize() const
{
    const QMargins margins = layout()->contentsMargins();
    // The opening size is a lower limit. A table of 1082 pixels with margins of 11 on each side
    // asks for 1104 and so widens the window beyond 1000.
    return QSize(std::max(OpeningSize.width(), wholeTableWidth_ + margins.left() + margins.right()),
                 std::max(OpeningSize.height(), minimumSizeHint().height()));
}

void StatsWindow::BuildCharts()
{
    // The maps point to series that belong to the old charts. They are emptied before those charts
    // are deleted below, so that no pointer outlives its series.
    movesSeries_.clear();
    timeSeries_.clear();
    for (int tab = 0; tab < 2; ++tab) {
        auto* view = static_cast<QChartView*>(Tabs->widget(tab));
        // setChart takes ownership of the new chart and releases the old one to the caller, so the
        // old one is deleted here, once the view has let go of it. On the first run that is the
        // empty chart a QChartView starts with.
        QChart* old = view->chart();
        QChart* chart = tab == 0 ? BuildChart(ChartQuantity::Moves, tr("Ходов"))
                                 : BuildChart(ChartQuantity::Seconds, tr("Секунд"));
        view->setChart(chart);
        delete old;
        (tab == 0 ? MovesChart : TimeChart) = chart;
    }
}

void StatsWindow::ShowGames()
{
    // Does nothing while another tab is in front or when the list already holds this size. An
    // empty listedSize_ equals no size, so resetting it forces the next call to read the journal
    // again.
    if (Tabs->currentIndex() != 2 || listedSize_ == selected_)
        return;
    listedSize_ = selected_;
    gameList_->SetGames(journal_.gamesOf ? journal_.gamesOf(selected_) : QList<JournalGame>());
    ReplayButton->setEnabled(bool(journal_.replay) && gameList_->rowCount() > 0);
    // Making the first row current also sets the share button, through the selection model's
    // signal.
    if (gameList_->rowCount() > 0)
        Games->selectRow(0);
}

void StatsWindow::ReplayRow(int row)
{
    if (row < 0 || row >= gameList_->rowCount() || !journal_.replay)
        return;
    // The id is enough: the journal's function finds the game by it, and the listed games need not
    // carry their moves.
    journal_.replay(gameList_->Games()[row].id, this);
}

// Both the state of the share button and the copied text come from here, so the button is enabled
// by the same rule that yields a line.
std::optional<QString> StatsWindow::ShareLineOfRow(int row) const
{
    if (row < 0 || row >= gameList_->rowCount())
        return std::nullopt;
    const JournalGame& game = gameList_->Games()[row];
    // Only a solved puzzle of the day has a result to share.
    if (!game.puzzleDay || game.outcome != GameOutcome::Solved)
        return std::nullopt;
    SharedSolve solve;
    solve.day = *game.puzzleDay;
    solve.size = game.size;
    solve.moves = game.movesCounted;
    solve.timeMs = game.timeMs;
    // With its place once the table has taken it.
    const std::optional<TableSend> sent = journal_.tableSendOf ? journal_.tableSendOf(game.id) : std::nullopt;
    // A send in another state, or none, leaves the place and the number of solvers unset, and the
    // line is made without them.
    if (sent && sent->state == TableSendState::Sent) {
        solve.place = sent->place;
        solve.solvers = sent->solvers;
    }
    return ShareLine(solve);
}

void StatsWindow::ShareRow(int row)
{
    // Without a line the clipboard keeps what it had.
    if (const std::optional<QString> line = ShareLineOfRow(row))
        QGuiApplication::clipboard()->setText(*line);
}

void StatsWindow::Import()
{
    // Called without a test because its button is disabled when the function is missing.
    const std::optional<StatsRecords> records = journal_.importGames();
    if (!records)
        return;
    // The order matters: the sizes come from the new records, and the table and charts are built
    // from both. The list is then marked as out of date, so that SelectSize reads it again even
    // though the size is the same; it also restores the highlight, which the new series do not
    // have.
    records_ = *records;
    sizes_ = ListedSizes(records_);
    FillTable();
    BuildCharts();
    listedSize_.reset();
    SelectSize(selected_);
}

// Reads the rows through the model, one line for each game with tabs between the cells. It is
// empty until ShowGames has listed something.
QString StatsWindow::GamesText() const
{
    QStringList lines;
    for (int row = 0; row < gameList_->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < gameList_->columnCount(); ++column)
            cells.append(gameList_->index(row, column).data().toString());
        lines.append(cells.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n'));
}

QChart* StatsWindow::BuildChart(ChartQuantity quantity, const QString& valueTitle)
{
    // Has no parent here: BuildCharts hands it to the view, which then owns it.
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignRight);

    auto* time = new QDateTimeAxis;
    time->setTickCount(5);
    time->setTitleText(tr("Дата"));
    auto* values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%d"));
    values->setTitleText(valueTitle);
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);

    // Starting the wrong way round lets the first point replace both values, and first > last
    // afterwards means that no point was seen.
    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = std::numeric_limits<qint64>::min();
    double highest = 0;
    std::map<int, QLineSeries*>& bySize = quantity == ChartQuantity::Moves ? movesSeries_ : timeSeries_;
    for (int index = 0; index < sizes_.size(); ++index) {
        const int size = sizes_[index];
        const auto found = records_.find(size);
        const QList<QPointF> points = found == records_.end() ? QList<QPointF>() : ChartPoints(found->second, quantity);
        // A size with nothing to draw gets no series and no place in the legend, and Series()
        // gives nullptr for it.
        if (points.isEmpty())
            continue;
        auto* series = new QLineSeries(chart);
        series->setName(SizeName(size));
        // At once, and no more points than the chart has pixels for: a record of
        // many thousand games otherwise takes seconds to draw.
        series->replace(ThinnedPoints(points, ChartPointsAtMost));
        // Markers only where they can still be told apart.
        series->setPointsVisible(points.size() <= MarkedPoints);
        // The colour follows the place in sizes_, counting sizes without points, so a size has the
        // same colour in both charts. With seven colours, index 7 takes the first one again.
        series->setColor(SeriesColours[index % std::size(SeriesColours)]);
        // The series must be in the chart before it can be attached to the chart's axes.
        chart->addSeries(series);
        series->attachAxis(time);
        series->attachAxis(values);
        bySize[size] = series;
        // Goes over all the points and not the thinned ones, so that the range does not depend on
        // which of them were kept.
        for (const QPointF& point : points) {
            first = std::min(first, qint64(point.x()));
            last = std::max(last, qint64(point.x()));
            highest = std::max(highest, point.y());
        }
    }
    // A single game or none still gets a readable span round it.
    if (first > last)
        first = last = QDateTime::currentMSecsSinceEpoch();
    // A single game gets 12 hours on each side. Two games 6 hours apart get the same, which makes
    // 30 hours and so the format with hours below.
    if (last - first < DayMs) {
        first -= DayMs / 2;
        last += DayMs / 2;
    }
    // Games of a day or two apart by the hour, longer records by the day.
    time->setFormat(last - first <= 2 * DayMs ? QStringLiteral("dd.MM HH:mm") : QStringLiteral("dd.MM.yy"));
    time->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
    // A tenth is left free above the highest value, and the axis reaches at least 10: a highest of
    // 200 asks for 220, while 5 would give 5.5 and is raised to 10. applyNiceNumbers then adjusts
    // the range and ticks to round values.
    values->setRange(0, std::max(10.0, highest * 1.1));
    values->applyNiceNumbers();
    return chart;
}

QLineSeries* StatsWindow::Series(ChartQuantity quantity, int size) const
{
    const std::map<int, QLineSeries*>& bySize = quantity == ChartQuantity::Moves ? movesSeries_ : timeSeries_;
    const auto found = bySize.find(size);
    // find() is used because operator[] would add an empty entry, and Highlight goes through every
    // entry without a test for null.
    return found == bySize.end() ? nullptr : found->second;
}

void StatsWindow::SelectSize(int size)
{
    selected_ = size;
    const int row = int(sizes_.indexOf(size));
    // Selecting a row calls this method again through the table's signal. The row is current by
    // then, so it goes no deeper, and the test also spares a row the player has just clicked.
    if (row >= 0 && Table->currentRow() != row)
        Table->selectRow(row);
    Highlight();
    ShowGames();
}

void StatsWindow::Highlight()
{
    // Both charts are marked at once, so that a change of tab shows the same size standing out.
    for (std::map<int, QLineSeries*>* bySize : {&movesSeries_, &timeSeries_}) {
        for (auto& [size, series] : *bySize) {
            const bool selected = size == selected_;
            // The pen is a copy with the series' colour in it; changing its width and setting it
            // back keeps that colour.
            QPen pen = series->pen();
            pen.setWidthF(selected ? 3.5 : 1.5);
            series->setPen(pen);
            series->setOpacity(selected ? 1.0 : 0.35);
            // Shows just where BuildChart has made the points visible, in series short enough for
            // markers.
            series->setMarkerSize(selected ? 9 : 5);
        }
    }
}

QString StatsWindow::TableText() const
{
    QStringList lines;
    QStringList cells;
    // The line break in a two-line heading becomes a space, so that the headings take one line of
    // the result. The text is a copy, and the table keeps its break.
    for (int column = 0; column < Table->columnCount(); ++column)
        cells.append(Table->horizontalHeaderItem(column)->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    lines.append(cells.join(QLatin1Char('\t')));
    for (int row = 0; row < Table->rowCount(); ++row) {
        cells.clear();
        // FillTable puts an item into every cell, so item() is not null here.
        for (int column = 0; column < Table->columnCount(); ++column)
            cells.append(Table->item(row, column)->text());
        lines.append(cells.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n'));
}

void StatsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first show fits the window to the screen; later ones leave the size the player has given
    // it.
    if (!event->spontaneous() && !shownOnce_) {
        shownOnce_ = true;
        FitWithinScreen(*this, WantedSize());
    }
#ifdef PELMORA_TEST_HOOKS
    // Real-window tests read what the window shows from here.
    if (const QString report = qEnvironmentVariable("PELMORA_TEST_STATS_REPORT"); !report.isEmpty()) {
        QFile file(report);
        // If the file cannot be opened, the report is left out and the window works as usual.
        if (file.open(QIODevice::WriteOnly)) {
            QString text = TableText() + QLatin1Char('\n');
            // One line for each size with a moves chart, in ascending order of size. The count is
            // that of the points drawn, after thinning.
            for (const auto& [size, series] : movesSeries_)
                text += QStringLiteral("chart\t%1\t%2\n").arg(series->name()).arg(series->count());
            file.write(text.toUtf8());
        }
    }
#endif
}
