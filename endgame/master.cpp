/*
 * Builds the results dialog and runs one pass from the results file to the screen. ShowBestResults
 * reads the stored places of one section, merges in the new result if there is one, fills the
 * rows, writes the merged places back and then runs the dialog modally. Places are held as code
 * page 1251 bytes and turned into QString for the rows, while the copy for the file stays in bytes
 * and passes through TdStr1.
 */
#include "endgame/master.h"

#include "controls/GradBtn.h"
#include "endgame/TdStr.h"
#include "platform/Dialogs.h"
#include "scores/best/BestResults.h"
#include "scores/best/ResultsFile.h"
#include "scores/best/ResultsLocation.h"
#include "util/Cp1251.h"

#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTreeWidget>

namespace {

// The size is in pixels because the widgets below have fixed pixel geometry: a size in points
// would grow with the screen's DPI and overflow them.
QFont BoldFont(const QFont& base, int pixelSize)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// Changes one role in a copy of the widget's palette, so its other colours stay as they were.
void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

TBestUser::TBestUser(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("BestUser"));
    setWindowTitle(QStringLiteral("BestUser"));
    setFixedSize(433, 291);

    Panel1 = new QFrame(this);
    // The panel covers the whole dialog and is the parent of the visible widgets. Without the
    // automatic fill a child widget leaves its background unpainted and the colour set below would
    // not show.
    Panel1->setGeometry(rect());
    Panel1->setAutoFillBackground(true);
    SetColour(Panel1, QPalette::Window, QColor(128, 0, 0));

    Label2 = new QLabel(Panel1);
    Label2->setGeometry(1, 1, 431, 16);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setFont(BoldFont(font(), 16));
    SetColour(Label2, QPalette::WindowText, QColor(0, 255, 0));

    ListView1 = new QTreeWidget(Panel1);
    ListView1->setGeometry(14, 23, 404, 217);
    ListView1->setRootIsDecorated(false);
    // The widths add up to 65 + 235 + 100 = 400 of the table's 404 pixels. Stretching is turned
    // off below so that the date column keeps its 100.
    ListView1->setColumnCount(3);
    ListView1->setColumnWidth(0, 65);
    ListView1->setColumnWidth(1, 235);
    ListView1->setColumnWidth(2, 100);
    ListView1->header()->setStretchLastSection(false);
    ListView1->setFont(BoldFont(font(), 13));
    ListView1->header()->setFont(font());
    // Text is set together with the base: a dark system theme would otherwise put light letters on
    // yellow.
    QPalette table = ListView1->palette();
    table.setColor(QPalette::Base, QColor(255, 255, 0));
    table.setColor(QPalette::Text, Qt::black);
    ListView1->setPalette(table);
    ListView1->setFocusPolicy(Qt::ClickFocus);

    GradBtn23 = new TGradBtn(Panel1);
    GradBtn23->setGeometry(15, 250, 405, 26);
    GradBtn23->SetBeginColor(clMaroon);
    GradBtn23->SetEndColor(clRed);
    GradBtn23->SetGradientStyle(gsHorizCenter);
    GradBtn23->SetTextStyle(tsNormal);
    GradBtn23->SetBtnFrameSize(0);
    GradBtn23->SetTxtHiliteClr(clWhite);
    GradBtn23->SetTxtShadowClr(clWhite);
    GradBtn23->SetShowFocus(false);
    GradBtn23->setFont(BoldFont(GradBtn23->font(), 13));
    GradBtn23->SetFontColor(clAqua);
    GradBtn23->OnClick = [this](TGradBtn*) { GradBtn23Click(); };

    TdStr1 = new TTdStr(this);
    setTabOrder(GradBtn23, ListView1);
    // Comes last because it writes to ListView1 and GradBtn23, which must exist by then.
    RetranslateUi();
}

void TBestUser::RetranslateUi()
{
    ListView1->setHeaderLabels({tr("Очки"), tr("Игрок"), tr("Дата")});
    GradBtn23->SetCaption(tr("Закрыть"));
}

void TBestUser::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
}

void TBestUser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centre minus centre gives the top left corner: on a 1920 by 1080 screen at the origin, (959,
    // 539) - (216, 145) = (743, 394).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    GradBtn23->setFocus();
}

void TBestUser::GradBtn23Click()
{
    close();
}

void AddResultRow(const QString& points, const QString& name, const QString& date, void* data, QTreeWidget* list)
{
    // Passing the list as the parent appends the row and makes the list its owner.
    auto* row = new QTreeWidgetItem(list, {points, name, date});
    row->setData(0, Qt::UserRole, QVariant::fromValue(data));
}

void ShowBestResults(const QStringList& values)
{
    TBestUser dialog;
    dialog.Label2->setText(values.value(4));
    const QString path = BestResultsPath(values.value(0));
    const QByteArray section = ToCp1251(values.value(1));
    dialog.ListView1->clear();

    ResultPlace newResult;
    // Either field is enough: a name with empty points is still merged as a result.
    const bool present = !values.value(3).isEmpty() || !values.value(2).isEmpty();
    if (present)
        newResult = NewResultPlace(values.value(3), values.value(2), QDate::currentDate());

    QList<ResultPlace> stored;
    for (int place = 0; place < ResultPlaceCount; ++place)
        stored.append(ReadResultPlace(path, section, place));
    const QList<ResultPlace> places = MergeResults(stored, present ? &newResult : nullptr);
    for (const ResultPlace& place : places)
        AddResultRow(FromCp1251(place.points), FromCp1251(place.name), FromCp1251(place.date), nullptr,
                     dialog.ListView1);

    // All ten places go to the file in one replacement, so a refused write or a
    // crash leaves the whole old table, never half of each.
    QList<ResultPlace> written;
    // Both bounds are needed: a merged list of three places gives three, and a list longer than
    // the table is cut.
    for (int place = 0; place < ResultPlaceCount && place < places.size(); ++place) {
        // Each pass replaces the two lines, the name first and the date second. `line` refers to
        // the list inside TdStr1, so its values must go into `written` before the next pass.
        dialog.TdStr1->SetStrings({places[place].name, places[place].date});
        const QList<QByteArray>& line = dialog.TdStr1->Strings();
        written.append({places[place].points, line[0], line[1]});
    }
    WriteResultPlaces(path, section, written);

    AppDialogs().ShowModal(dialog);
}
