#pragma once

#include <QMenu>

class QAction;

// "Язык / Language" under "Помощь": the player's choice of language, which
// overrides the system's, is stored in the settings store and applies at once.
// Each language keeps its own name, so a player who cannot read the language
// shown still finds theirs.
class LanguageMenu : public QMenu {
    Q_OBJECT

public:
    explicit LanguageMenu(QWidget* parent = nullptr);

    QAction* RussianItem = nullptr;
    QAction* EnglishItem = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();
    void CheckCurrentLanguage();
};
