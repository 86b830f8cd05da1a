/*
 * Ties a checkable item to the board's tile numbers and a stored value, which sets both at the
 * start.
 */
#include "app/menu/TileNumbersItem.h"

#include "board/view/BoardView.h"
#include "platform/ErrorBox.h"
#include "settings/Settings.h"

#include <QAction>

namespace {

const QString Section = QStringLiteral("Pelmora");
const QString NumbersValue = QStringLiteral("Номера");

} // namespace

void ConnectTileNumbersItem(QAction& item, BoardView& view)
{
    item.setCheckable(true);
    bool on = false;
    // Text other than "1" counts as off, and so does a failed read.
    RunShowingErrors([&] { on = RegReadString(Section, NumbersValue, QStringLiteral("0")) == u"1"; });
    item.setChecked(on);
    view.SetTileNumbers(on);
    // The connection ends when the item or the view is destroyed, so neither captured reference is
    // used after that.
    QObject::connect(&item, &QAction::triggered, &view, Guarded([&item, &view](bool checked) {
        try {
            RegWriteString(Section, NumbersValue, checked ? QStringLiteral("1") : QStringLiteral("0"));
        } catch (...) {
            item.setChecked(!checked);
            throw;
        }
        view.SetTileNumbers(checked);
    }));
}
