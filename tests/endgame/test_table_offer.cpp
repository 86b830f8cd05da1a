/*
 * Checks what a player is offered after solving a puzzle of the day: first whether to send the
 * result to the table, then whether to share it. A data row scripts the button answers and states
 * the boxes, sends, remembered choice and copying that must follow. The callbacks given to
 * TableOffer::Offer count the sends and choose the shared line by that count, which ties the line
 * to the order of the two steps.
 */
#include "endgame/TableOffer.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

using Answers = QList<ScriptedDialogs::ChoiceAnswer>;

const QString Send = QStringLiteral("Отправить в таблицу дня");
const QString Share = QStringLiteral("Поделиться результатом");
const QString Keep = QStringLiteral("Не отправлять");
const QString Close = QStringLiteral("Закрыть");
// Agrees with the game below, but is handed over ready-made: the tests check where the text ends
// up, not how it is put together.
const QString Line = QStringLiteral("Пельмора · Задача дня 17.12.2026 · 4×4 · 23 хода · 1:42");

SolvedGameEnd DailySolve(bool hintUsed, bool playedBefore)
{
    SolvedGameEnd game;
    game.size = 4;
    game.moves = 23;
    // 102 seconds, the 1:42 of the line above.
    game.timeMs = 102'000;
    game.puzzleDay = QDate(2026, 12, 17);
    game.hintUsed = hintUsed;
    game.playedBefore = playedBefore;
    return game;
}

} // namespace

class TestTableOffer : public QObject {
    Q_OBJECT

private slots:
    void offersPerTheRememberedAnswer_data();
    void offersPerTheRememberedAnswer();
    void aGameOfNoDayIsLeftAlone();
};

void TestTableOffer::offersPerTheRememberedAnswer_data()
{
    QTest::addColumn<std::optional<bool>>("remembered");
    QTest::addColumn<bool>("hintUsed");
    QTest::addColumn<bool>("playedBefore");
    // One answer per box, in order: the index of the button pressed, then the state of the
    // remember box if the row sets one. {1, true} presses the second button with the tick set.
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QList<QStringList>>("boxes");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<std::optional<bool>>("remember");
    QTest::addColumn<bool>("copied");

    // Unset means there is no remembered answer and the player is asked; true stands for always
    // sending, false for never.
    const std::optional<bool> ask;
    const QStringList asked{Send, Keep};
    const QStringList shareBox{Share, Close};
    QTest::newRow("ask: sent") << ask << false << false << Answers{{0, {}}, {1, {}}}
                               << QList<QStringList>{asked, shareBox} << true << std::optional<bool>() << false;
    QTest::newRow("ask: sent, remembered, shared")
        << ask << false << false << Answers{{0, true}, {0, {}}} << QList<QStringList>{asked, shareBox} << true
        << std::optional<bool>(true) << true;
    // The tick stores whichever button was pressed, so declining with it set is remembered as
    // false.
    QTest::newRow("ask: kept, remembered")
        << ask << false << false << Answers{{1, true}, {1, {}}} << QList<QStringList>{asked, shareBox} << false
        << std::optional<bool>(false) << false;
    QTest::newRow("ask: closed") << ask << false << false << Answers{{1, {}}, {1, {}}}
                                 << QList<QStringList>{asked, shareBox} << false << std::optional<bool>() << false;
    // Nothing was asked, so there is no new answer to remember, though the result is sent.
    QTest::newRow("always: sent unasked") << std::optional<bool>(true) << false << false << Answers{{0, {}}}
                                          << QList<QStringList>{shareBox} << true << std::optional<bool>() << true;
    QTest::newRow("never: nothing sent") << std::optional<bool>(false) << false << false << Answers{{0, {}}}
                                         << QList<QStringList>{shareBox} << false << std::optional<bool>() << true;
    QTest::newRow("with a hint") << ask << true << false << Answers{{1, {}}} << QList<QStringList>{shareBox} << false
                                 << std::optional<bool>() << false;
    // An earlier play of the puzzle outweighs a remembered yes: no question, no send, just the
    // share box.
    QTest::newRow("played before, always") << std::optional<bool>(true) << false << true << Answers{{1, {}}}
                                           << QList<QStringList>{shareBox} << false << std::optional<bool>() << false;
}

void TestTableOffer::offersPerTheRememberedAnswer()
{
    QFETCH(std::optional<bool>, remembered);
    QFETCH(bool, hintUsed);
    QFETCH(bool, playedBefore);
    QFETCH(Answers, answers);
    QFETCH(QList<QStringList>, boxes);
    QFETCH(bool, sent);
    QFETCH(std::optional<bool>, remember);
    QFETCH(bool, copied);

    // The clipboard outlives a row; text left by the previous one would fail rows that expect no
    // copy.
    QApplication::clipboard()->clear();
    ScriptedDialogs dialogs;
    dialogs.choiceAnswers = answers;
    int sends = 0;
    // The line holds what the table answered to a send made before the player shares.
    const TableOfferAnswer answer = TableOffer::Offer(
        DailySolve(hintUsed, playedBefore), remembered, QStringLiteral("Анна"), [&sends] { ++sends; },
        [&sends] { return sends > 0 ? Line + QStringLiteral(" · место 5 из 230") : Line; });

    QList<QStringList> shown;
    for (const ScriptedDialogs::Choice& choice : dialogs.choices)
        shown.append(choice.buttons);
    QCOMPARE(shown, boxes);
    QVERIFY(dialogs.choiceAnswers.isEmpty());
    QCOMPARE(answer.sent, sent);
    QCOMPARE(sends, sent ? 1 : 0);
    QCOMPARE(answer.remember, remember);
    // After a send the count is 1, so the line ends in the place; a send made after sharing would
    // leave the bare line here and fail.
    QCOMPARE(QApplication::clipboard()->text(),
             copied ? (sent ? Line + QStringLiteral(" · место 5 из 230") : Line) : QString());
    if (boxes.first().contains(Send)) {
        QVERIFY(dialogs.choices.first().text.contains(QStringLiteral("«Анна»")));
        QCOMPARE(dialogs.choices.first().checkText, QStringLiteral("Запомнить ответ"));
        QVERIFY(!dialogs.choices.first().checkedShown);
    }
}

void TestTableOffer::aGameOfNoDayIsLeftAlone()
{
    ScriptedDialogs dialogs;
    SolvedGameEnd game = DailySolve(false, false);
    // Without a day not even the share box may appear, so no answers are scripted.
    game.puzzleDay.reset();
    bool sent = false;
    const TableOfferAnswer answer = TableOffer::Offer(
        game, std::nullopt, QStringLiteral("Анна"), [&sent] { sent = true; }, [] { return Line; });
    QVERIFY(dialogs.choices.isEmpty());
    QVERIFY(!sent);
    QVERIFY(!answer.sent);
    QVERIFY(!answer.remember);
}

QTEST_MAIN(TestTableOffer)
#include "test_table_offer.moc"
