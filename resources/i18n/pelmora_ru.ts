<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="ru">
<context>
    <name>DayTableWindow</name>
    <message numerus="yes">
        <source>Задачу решили %n игроков</source>
        <translation>
            <numerusform>Задачу решил %n игрок</numerusform>
            <numerusform>Задачу решили %n игрока</numerusform>
            <numerusform>Задачу решили %n игроков</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ходов</source>
        <translation>
            <numerusform>%n ход</numerusform>
            <numerusform>%n хода</numerusform>
            <numerusform>%n ходов</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EndOfGame</name>
    <message numerus="yes">
        <source>Картинка собрана за %n перемещений!</source>
        <extracomment>The Russian sentence is the game&apos;s own and stays word for word for every count: its Russian forms are all three the same.</extracomment>
        <translation>
            <numerusform>Картинка собрана за %n перемещений!</numerusform>
            <numerusform>Картинка собрана за %n перемещений!</numerusform>
            <numerusform>Картинка собрана за %n перемещений!</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Можно было за %n ходов.</source>
        <translation>
            <numerusform>Можно было за %n ход.</numerusform>
            <numerusform>Можно было за %n хода.</numerusform>
            <numerusform>Можно было за %n ходов.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GameJournal</name>
    <message numerus="yes">
        <source>Игр выгружено: %1, игр пропущено как поврежденные: %n.</source>
        <translation>
            <numerusform>Игр выгружено: %1, игр пропущено как поврежденные: %n.</numerusform>
            <numerusform>Игр выгружено: %1, игр пропущено как поврежденные: %n.</numerusform>
            <numerusform>Игр выгружено: %1, игр пропущено как поврежденные: %n.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Часть журнала игр %1 повреждена, игр пропущено как поврежденные: %n.</source>
        <translation>
            <numerusform>Часть журнала игр %1 повреждена, игр пропущено как поврежденные: %n.</numerusform>
            <numerusform>Часть журнала игр %1 повреждена, игр пропущено как поврежденные: %n.</numerusform>
            <numerusform>Часть журнала игр %1 повреждена, игр пропущено как поврежденные: %n.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ShareLine</name>
    <message numerus="yes">
        <source>%n ходов</source>
        <translation>
            <numerusform>%n ход</numerusform>
            <numerusform>%n хода</numerusform>
            <numerusform>%n ходов</numerusform>
        </translation>
    </message>
</context>
</TS>
