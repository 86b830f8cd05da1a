/*
 * Offers Russian and English as a pair of checkable items. A click goes to ChooseLanguage, but the
 * marks are taken from CurrentLanguage, both when the menu opens and when its texts are renewed.
 */
#include "app/menu/LanguageMenu.h"

#include "platform/ErrorBox.h"
#include "platform/Language.h"
#include "settings/LanguageChoice.h"

#include <QActionGroup>
#include <QEvent>

LanguageMenu::LanguageMenu(QWidget* parent) : QMenu(QStringLiteral("Язык / Language"), parent)
{
    // A QActionGroup is exclusive by default, so checking one item clears the other.
    auto* group = new QActionGroup(this);
    RussianItem = group->addAction(QStringLiteral("Русский"));
    EnglishItem = group->addAction(QStringLiteral("English"));
    for (QAction* item : group->actions())
        item->setCheckable(true);
    addActions(group->actions());

    connect(RussianItem, &QAction::triggered, this, Guarded([] { ChooseLanguage(Language::Russian); }));
    connect(EnglishItem, &QAction::triggered, this, Guarded([] { ChooseLanguage(Language::English); }));
    // A click moves the mark before ChooseLanguage runs; should that fail, the next opening puts
    // the mark back on the language in use.
    connect(this, &QMenu::aboutToShow, this, [this] { CheckCurrentLanguage(); });
    RetranslateUi();
}

void LanguageMenu::changeEvent(QEvent* event)
{
    QMenu::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
}

void LanguageMenu::RetranslateUi()
{
    menuAction()->setStatusTip(tr("Выбор языка игры"));
    RussianItem->setStatusTip(tr("Показывать игру на русском языке"));
    EnglishItem->setStatusTip(tr("Показывать игру на английском языке"));
    CheckCurrentLanguage();
}

void LanguageMenu::CheckCurrentLanguage()
{
    // setChecked does not emit triggered, so setting the marks never calls ChooseLanguage.
    RussianItem->setChecked(CurrentLanguage() == Language::Russian);
    EnglishItem->setChecked(CurrentLanguage() == Language::English);
}
