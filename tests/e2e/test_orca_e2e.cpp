#include "board/game/BoardModel.h"
#include "tests/e2e/AccessibleDesktop.h"
#include "tests/e2e/GameDriver.h"
#include "tests/e2e/XSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace GameDriver;

namespace {

// The seed of the shuffle, for the game and for this test alike.
const QByteArray Seed = QByteArrayLiteral("20240917");
constexpr int Level = 3;
constexpr int PictureId = 3;
// The keyboard cursor's frame lies on the outer pixels of its tile.
constexpr int CursorFrameWidth = 3;
// Orca starts slowly and follows the game's events one by one: on a busy
// machine a line may come many seconds after the move that causes it.
constexpr int SpeechWaitMs = 90000;
// A game of a few moves fills Orca's record with a few megabytes; a record
// past this size is not read further.
constexpr qint64 MaxRecordBytes = qint64(512) << 20;

// What Orca has said, read from its debug record as the record grows: every
// utterance is a line "SPEECH OUTPUT: '…'", whether or not a voice speaks it.
class OrcaSpeech {
public:
    void SetRecord(const QString& path) { path_ = path; }

    const QStringList& Said() const { return said_; }

    // Reads what was said since the last call.
    void Read()
    {
        QFile record(path_);
        if (offset_ >= MaxRecordBytes || !record.open(QIODevice::ReadOnly) || !record.seek(offset_))
            return;
        const QByteArray added = record.read(MaxRecordBytes - offset_);
        offset_ += added.size();
        partial_ += added;
        const qsizetype end = partial_.lastIndexOf('\n');
        if (end < 0)
            return;
        // What is said in several lines (a message box's text) spans lines of the record.
        static const QRegularExpression utterance(QStringLiteral("SPEECH OUTPUT: '(.*?)'\\s*\\{'established'"),
                                                  QRegularExpression::DotMatchesEverythingOption);
        const QString lines = QString::fromUtf8(partial_.left(end + 1));
        qsizetype read = 0;
        QRegularExpressionMatchIterator matches = utterance.globalMatch(lines);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            said_.append(match.captured(1).simplified());
            read = match.capturedEnd();
        }
        // An utterance whose end is not yet written waits for the next read.
        const qsizetype open = lines.indexOf(QStringLiteral("SPEECH OUTPUT: '"), read);
        partial_ = (open >= 0 ? lines.mid(open).toUtf8() : QByteArray()) + partial_.mid(end + 1);
    }

    // Waits for an utterance at or after `from` that `pattern` finds; returns
    // its index, or -1 when none came in time.
    qsizetype WaitFor(const QRegularExpression& pattern, qsizetype from)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            Read();
            for (qsizetype i = from; i < said_.size(); ++i) {
                if (pattern.match(said_[i]).hasMatch())
                    return i;
            }
            if (clock.elapsed() > SpeechWaitMs)
                return -1;
            QThread::msleep(200);
        }
    }

private:
    QString path_;
    qint64 offset_ = 0;
    QByteArray partial_;
    QStringList said_;
};

const QRegularExpression MoveCount(QStringLiteral("Ход: (\\d+)"));

// The move counts said from `from` on, in order.
QList<int> CountsSaid(const QStringList& said, qsizetype from)
{
    QList<int> counts;
    for (qsizetype i = from; i < said.size(); ++i) {
        const QRegularExpressionMatch match = MoveCount.match(said[i]);
        if (match.hasMatch())
            counts.append(match.captured(1).toInt());
    }
    return counts;
}

QRegularExpression CountOf(int moves)
{
    return QRegularExpression(QStringLiteral("Ход: %1\\b").arg(moves));
}

} // namespace

// A blind player's game with Orca, the screen reader of the Linux desktop, on
// a desktop of the test's own: what Orca says is what the player hears.
class TestOrcaE2e : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    AccessibleDesktop desktop_;
    QProcess orca_;
    OrcaSpeech speech_;

    void StopOrca()
    {
        if (orca_.state() == QProcess::NotRunning)
            return;
        orca_.terminate();
        if (!orca_.waitForFinished(10000)) {
            orca_.kill();
            orca_.waitForFinished(10000);
        }
    }

private slots:
    void initTestCase()
    {
#ifndef PELMORA_TEST_HOOKS
        QSKIP("the game replays a known shuffle only in builds with PELMORA_TEST_HOOKS");
#endif
        const QString orca = QStandardPaths::findExecutable(QStringLiteral("orca"));
        if (orca.isEmpty())
            QSKIP("needs the screen reader Orca");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty(), "needs script (util-linux)");
        QVERIFY2(AccessibleDesktop::Available(), "needs dbus-daemon, busctl and the accessibility bus (at-spi2-core)");
        QVERIFY(home_.isValid());
        desktop_.Start(home_.path());
        QVERIFY(!QTest::currentTestFailed());

        // Orca keeps its settings in the player's folders, all of them the test's.
        QProcessEnvironment env = desktop_.Environment();
        env.insert(QStringLiteral("HOME"), home_.path());
        orca_.setProcessEnvironment(env);
        // Nothing is typed to it, and all it says goes to its record.
        orca_.setStandardInputFile(QProcess::nullDevice());
        orca_.setStandardOutputFile(QProcess::nullDevice());
        orca_.setStandardErrorFile(QProcess::nullDevice());
        // Orca writes its record in blocks of several kilobytes to a file, and
        // the last words of a quiet moment would wait there for the next block;
        // to a terminal it writes each line at once. `script` gives it one and
        // copies each line to the record as it comes.
        const QString record = home_.filePath(QStringLiteral("orca-record.txt"));
        speech_.SetRecord(record);
        orca_.start(QStringLiteral("script"),
                    {QStringLiteral("--quiet"), QStringLiteral("--flush"), QStringLiteral("--command"),
                     QStringLiteral("exec '%1' --debug-file /dev/tty").arg(orca), record});
        QVERIFY(orca_.waitForStarted());
        // Its first words tell that it has started.
        QVERIFY2(speech_.WaitFor(QRegularExpression(QStringLiteral(".")), 0) >= 0, "Orca said nothing");
    }

    void cleanupTestCase()
    {
        StopOrca();
        desktop_.Stop();
    }

    // Every counted move is heard with its count after the cell that changed,
    // the hint as the move it lights, and the end of the game.
    void speaksEveryMoveTheHintAndTheEnd()
    {
        const QImage mouse = BuiltinPicture(PictureId);
        GameProcess game;
        game.Start(QStringLiteral(PELMORA_BINARY), WithSeed(desktop_.Environment(), Seed));
        QVERIFY(!QTest::currentTestFailed());
        QString mismatch = WaitForBoard(mouse, SolvedBoard(Level));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        XSession::Focus(game.Window());
        QVERIFY2(speech_.WaitFor(QRegularExpression(QStringLiteral("^Доска")), 0) >= 0, "Orca did not read the board");

        BoardState board;
        const std::vector<Shift> shuffle = KnownShuffle(Level, Seed, board);
        XSession::Key(QStringLiteral("F2"));
        mismatch = WaitForBoard(mouse, board);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after Start: ") + mismatch));

        // The first key shows the keyboard cursor on the top-left cell, which Orca reads.
        qsizetype mark = speech_.Said().size();
        XSession::Key(QStringLiteral("Right"));
        const QRegularExpression place(QStringLiteral("^(место: ряд \\d+, столбец \\d+|на месте)"));
        QVERIFY2(speech_.WaitFor(place, mark) >= 0, "Orca did not read the cursor's cell");

        // The cursor's row pushed right and back left, the cursor following its
        // tile: the cell, then the count.
        const qsizetype firstMove = speech_.Said().size();
        int moves = 0;
        const QRegularExpression tile(QStringLiteral("^Плитка \\d+"));
        for (const QString& key : {QStringLiteral("d"), QStringLiteral("a")}) {
            mark = speech_.Said().size();
            XSession::Key(key);
            ++moves;
            const qsizetype count = speech_.WaitFor(CountOf(moves), mark);
            QVERIFY2(count >= 0, qPrintable(QStringLiteral("no \"Ход: %1\" after the key %2").arg(moves).arg(key)));
            const qsizetype cell = speech_.WaitFor(tile, mark);
            QVERIFY2(cell >= 0 && cell < count,
                     qPrintable(QStringLiteral("the changed cell was not read before \"Ход: %1\"").arg(moves)));
        }
        mismatch = WaitForBoard(mouse, board, CursorFrameWidth);
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("after the keys: ") + mismatch));

        mark = speech_.Said().size();
        XSession::Key(QStringLiteral("h"));
        const QRegularExpression hint(
            QStringLiteral("Подсказка: Сдвинуть (ряд|столбец) \\d+ (влево|вправо|вверх|вниз)"));
        QVERIFY2(speech_.WaitFor(hint, mark) >= 0, "the hint was not heard");

        // The rest by presses in the margins, each counted and heard before the
        // next, as a player who listens plays.
        for (const Shift& press : PressesToSolve(shuffle, board)) {
            moves += Play(mouse, board, {press});
            QVERIFY(!QTest::currentTestFailed());
            QVERIFY2(speech_.WaitFor(CountOf(moves), firstMove) >= 0,
                     qPrintable(QStringLiteral("no \"Ход: %1\" after a press in the margin").arg(moves)));
            if (board.IsSolved())
                break;
        }
        QVERIFY(board.IsSolved());
        QList<int> expected;
        for (int move = 1; move <= moves; ++move)
            expected.append(move);
        QCOMPARE(CountsSaid(speech_.Said(), firstMove), expected);

        // The end of the game, heard whether or not Orca reads the box that
        // tells it as the box takes the keyboard.
        const QRegularExpression solved(QStringLiteral("Картинка собрана за %1 перемещений!").arg(moves));
        QVERIFY2(speech_.WaitFor(solved, firstMove) >= 0, "the end of the game was not heard");
        const QString solvedBox = TakeBox(MainTitle, {game.Window()});
        QVERIFY2(!solvedBox.isEmpty(), "no message box after the solving move");
        XSession::Key(QStringLiteral("Return"));
        QVERIFY2(XSession::WaitUntilHidden(MainTitle, solvedBox), "the message box did not close");
        game.Exit();
    }
};

QTEST_MAIN(TestOrcaE2e)
#include "test_orca_e2e.moc"
