/*
 * Checks how a message is finished for an error box, and that AppError hands its message back
 * unchanged.
 */
#include "platform/AppError.h"

#include <QTest>

class TestErrorBoxText : public QObject {
    Q_OBJECT

private slots:
    void fullStop_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << QStringLiteral("Unable to write to a.ini")
                                << QStringLiteral("Unable to write to a.ini.");
        QTest::newRow("Russian letter") << QStringLiteral("Нет файла") << QStringLiteral("Нет файла.");
        // The last character is compared by its code: the slash (0x2F) lies just above the full
        // stop (0x2E), so a full stop is added, as after letters.
        QTest::newRow("slash sorts after the full stop") << QStringLiteral("C:/") << QStringLiteral("C:/.");
        QTest::newRow("full stop") << QStringLiteral("Готово.") << QStringLiteral("Готово.");
        // The percent sign (0x25) lies below the full stop, so the message stays as it is.
        QTest::newRow("percent sorts before") << QStringLiteral("100%") << QStringLiteral("100%");
        QTest::newRow("exclamation sorts before") << QStringLiteral("Стоп!") << QStringLiteral("Стоп!");
        // There is no last character to look at, and a lone full stop must not appear.
        QTest::newRow("empty") << QString() << QString();
    }

    void fullStop()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }

    void errorCarriesItsMessage()
    {
        const AppError error(QStringLiteral("Нет файла"));
        QCOMPARE(error.message(), QStringLiteral("Нет файла"));
        // what() gives bytes, so the Cyrillic text survives only if they are UTF-8.
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Нет файла"));
    }
};

QTEST_GUILESS_MAIN(TestErrorBoxText)
#include "test_error_box_text.moc"
