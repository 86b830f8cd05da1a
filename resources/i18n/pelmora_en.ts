<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>BannerGet</name>
    <message>
        <source>&apos;%1&apos; is not a valid date</source>
        <translation>&apos;%1&apos; is not a valid date</translation>
    </message>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>List index out of bounds (%1)</translation>
    </message>
</context>
<context>
    <name>BoardAccessible</name>
    <message>
        <source>Плитка %1</source>
        <translation>Tile %1</translation>
    </message>
    <message>
        <source>на месте</source>
        <translation>in place</translation>
    </message>
    <message>
        <source>место: ряд %1, столбец %2</source>
        <translation>home: row %1, column %2</translation>
    </message>
    <message>
        <source>Сдвинуть ряд %1 влево</source>
        <translation>Shift row %1 left</translation>
    </message>
    <message>
        <source>Сдвинуть ряд %1 вправо</source>
        <translation>Shift row %1 right</translation>
    </message>
    <message>
        <source>Сдвинуть столбец %1 вверх</source>
        <translation>Shift column %1 up</translation>
    </message>
    <message>
        <source>Сдвинуть столбец %1 вниз</source>
        <translation>Shift column %1 down</translation>
    </message>
    <message>
        <source>Доска</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>Столбец %1</source>
        <translation>Column %1</translation>
    </message>
    <message>
        <source>Ряд %1</source>
        <translation>Row %1</translation>
    </message>
</context>
<context>
    <name>BoardModel</name>
    <message>
        <source>Недопустимый размер поля: %1</source>
        <translation>Invalid board size: %1</translation>
    </message>
</context>
<context>
    <name>BoardView</name>
    <message>
        <source>Подсказка: %1</source>
        <translation>Hint: %1</translation>
    </message>
</context>
<context>
    <name>ClockLabel</name>
    <message>
        <source>Время: %1</source>
        <translation>Time: %1</translation>
    </message>
</context>
<context>
    <name>DailySubmission</name>
    <message>
        <source>поле «%1» неверно или отсутствует</source>
        <translation>the field “%1” is wrong or missing</translation>
    </message>
    <message>
        <source>запрос больше %1 КиБ</source>
        <translation>the request is larger than %1 KiB</translation>
    </message>
    <message>
        <source>запрос не является объектом JSON</source>
        <translation>the request is not a JSON object</translation>
    </message>
    <message>
        <source>имя должно состоять из 1–%1 символов без управляющих</source>
        <translation>the name must be 1–%1 characters with no control characters</translation>
    </message>
    <message>
        <source>ходов больше %1</source>
        <translation>more than %1 moves</translation>
    </message>
</context>
<context>
    <name>DailyVerification</name>
    <message>
        <source>задача этого дня еще не вышла</source>
        <translation>that day’s puzzle is not out yet</translation>
    </message>
    <message>
        <source>таблица дня закрыта</source>
        <translation>the day’s table is closed</translation>
    </message>
    <message>
        <source>доски %1×%1 в таблице дня нет</source>
        <translation>the day’s table has no %1×%1 board</translation>
    </message>
    <message>
        <source>нет ни одного хода</source>
        <translation>there are no moves</translation>
    </message>
    <message>
        <source>ходы не собирают картинку задачи этого дня</source>
        <translation>the moves do not solve that day’s puzzle</translation>
    </message>
    <message>
        <source>ход %1 сделан после того, как картинка собрана</source>
        <translation>move %1 was made after the picture was solved</translation>
    </message>
</context>
<context>
    <name>DayTableCommands</name>
    <message>
        <source>Удалить все ваши результаты с сервера таблицы дня?<byte value="xd"/>Журнал игр на этом компьютере останется как есть.</source>
        <translation>Remove all your results from the day&apos;s table server?<byte value="xd"/>The game journal on this computer stays as it is.</translation>
    </message>
    <message>
        <source>Ваши результаты удалены с сервера таблицы дня.</source>
        <translation>Your results have been removed from the day&apos;s table server.</translation>
    </message>
    <message>
        <source>Результаты не удалены:<byte value="xd"/>%1</source>
        <translation>The results were not removed:<byte value="xd"/>%1</translation>
    </message>
</context>
<context>
    <name>DayTableWindow</name>
    <message>
        <source>Таблица дня</source>
        <translation>The day&apos;s table</translation>
    </message>
    <message>
        <source>Предыдущий день</source>
        <translation>Previous day</translation>
    </message>
    <message>
        <source>Следующий день</source>
        <translation>Next day</translation>
    </message>
    <message>
        <source>Размер поля</source>
        <translation>Board size</translation>
    </message>
    <message>
        <source>Место</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Ходы</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Загрузка…</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>Задача дня за %1</source>
        <translation>Puzzle of the day for %1</translation>
    </message>
    <message numerus="yes">
        <source>Задачу решили %n игроков</source>
        <translation>
            <numerusform>Solved by %n player</numerusform>
            <numerusform>Solved by %n players</numerusform>
        </translation>
    </message>
    <message>
        <source>Нет связи с сервером таблицы</source>
        <translation>No connection to the table server</translation>
    </message>
    <message>
        <source>Место %1: %2, %3, %4 — это вы</source>
        <translation>Place %1: %2, %3, %4 (you)</translation>
    </message>
    <message>
        <source>Место %1: %2, %3, %4</source>
        <translation>Place %1: %2, %3, %4</translation>
    </message>
    <message numerus="yes">
        <source>%n ходов</source>
        <translation>
            <numerusform>%n move</numerusform>
            <numerusform>%n moves</numerusform>
        </translation>
    </message>
    <message>
        <source>вы</source>
        <translation>you</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Пельмора</source>
        <translation>Pelmora</translation>
    </message>
</context>
<context>
    <name>EndOfGame</name>
    <message numerus="yes">
        <source>Картинка собрана за %n перемещений!</source>
        <extracomment>The Russian sentence is the game&apos;s own and stays word for word for every count: its Russian forms are all three the same.</extracomment>
        <translation>
            <numerusform>The picture is whole after %n move!</numerusform>
            <numerusform>The picture is whole after %n moves!</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Можно было за %n ходов.</source>
        <translation>
            <numerusform>It could be done in %n move.</numerusform>
            <numerusform>It could be done in %n moves.</numerusform>
        </translation>
    </message>
    <message>
        <source>Время: %1</source>
        <translation>Time: %1</translation>
    </message>
    <message>
        <source>Задача дня за %1</source>
        <translation>Puzzle of the day for %1</translation>
    </message>
    <message>
        <source>Код перемешивания: %1</source>
        <translation>Shuffle code: %1</translation>
    </message>
    <message>
        <source>Личный рекорд: меньше всего ходов!</source>
        <translation>Personal best: fewest moves!</translation>
    </message>
    <message>
        <source>Личный рекорд: быстрее всего!</source>
        <translation>Personal best: fastest!</translation>
    </message>
    <message>
        <source>С подсказкой — результат не записан.</source>
        <translation>Hint used: the result is not recorded.</translation>
    </message>
    <message>
        <source>Это перемешивание уже было сыграно — результат не записан.</source>
        <translation>This shuffle was played before: the result is not recorded.</translation>
    </message>
    <message>
        <source>Кромбель</source>
        <translation>Krombel</translation>
    </message>
    <message>
        <source>Как тебя зовут?</source>
        <translation>What is your name?</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>Out of memory</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>GameJournal</name>
    <message>
        <source>Журнал игр был поврежден и сохранен как %1.<byte value="xd"/>Журнал начат заново.</source>
        <translation>The game journal was damaged and has been kept as %1.<byte value="xd"/>A new journal has been started.</translation>
    </message>
    <message>
        <source>Журнал игр JSON (*.json)</source>
        <translation>Game journal, JSON (*.json)</translation>
    </message>
    <message>
        <source>Таблица CSV (*.csv)</source>
        <translation>Table, CSV (*.csv)</translation>
    </message>
    <message>
        <source>Экспорт журнала игр</source>
        <translation>Export the game journal</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
    <message>
        <source>Игр выгружено: %1.</source>
        <translation>Games exported: %1.</translation>
    </message>
    <message>
        <source>Импорт журнала игр</source>
        <translation>Import a game journal</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл %1</source>
        <translation>Cannot read the file %1</translation>
    </message>
    <message>
        <source>Не удалось записать журнал игр %1</source>
        <translation>Cannot write the game journal %1</translation>
    </message>
    <message>
        <source>Добавлено игр: %1.<byte value="xd"/>Уже были в журнале: %2.</source>
        <translation>Games added: %1.<byte value="xd"/>Already in the journal: %2.</translation>
    </message>
    <message numerus="yes">
        <source>Игр выгружено: %1, игр пропущено как поврежденные: %n.</source>
        <translation>
            <numerusform>Games exported: %1, %n damaged game skipped.</numerusform>
            <numerusform>Games exported: %1, %n damaged games skipped.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Часть журнала игр %1 повреждена, игр пропущено как поврежденные: %n.</source>
        <translation>
            <numerusform>Part of the game journal %1 is damaged: %n damaged game skipped.</numerusform>
            <numerusform>Part of the game journal %1 is damaged: %n damaged games skipped.</numerusform>
        </translation>
    </message>
    <message>
        <source>Чтение журнала игр…</source>
        <translation>Reading the game journal…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>GameReplay</name>
    <message>
        <source>доски %1×%1 в игре нет</source>
        <translation>the game has no %1×%1 board</translation>
    </message>
    <message>
        <source>есть ходы, но нет доски после перемешивания</source>
        <translation>it has moves but no board after the shuffle</translation>
    </message>
    <message>
        <source>доска после перемешивания не содержит каждую плитку ровно один раз</source>
        <translation>the board after the shuffle does not hold every tile exactly once</translation>
    </message>
    <message>
        <source>ход %1 не подходит к доске %2×%2</source>
        <translation>move %1 does not fit a %2×%2 board</translation>
    </message>
    <message>
        <source>записано ходов: %1, а по списку ходов их %2</source>
        <translation>%1 moves are recorded, but its list of moves makes %2</translation>
    </message>
    <message>
        <source>игра записана как собранная, но ее ходы не собирают картинку</source>
        <translation>the game is recorded as solved, but its moves do not solve the picture</translation>
    </message>
    <message>
        <source>ходы собирают картинку, но игра не записана как собранная</source>
        <translation>its moves solve the picture, but the game is not recorded as solved</translation>
    </message>
    <message>
        <source>ход %1 сделан раньше предыдущего или вне времени игры</source>
        <translation>move %1 was made before the one before it or outside the game’s time</translation>
    </message>
    <message>
        <source>время конца игры не соответствует ее исходу</source>
        <translation>the game’s end time does not fit how it ended</translation>
    </message>
    <message>
        <source>игра закончена раньше, чем начата</source>
        <translation>the game ended before it began</translation>
    </message>
    <message>
        <source>число ходов или время игры вне допустимых пределов</source>
        <translation>the game’s count of moves or time is out of range</translation>
    </message>
    <message>
        <source>есть код перемешивания, но нет доски после перемешивания</source>
        <translation>it has a shuffle code but no board after the shuffle</translation>
    </message>
    <message>
        <source>записано время %1 мс, а по ходам игра шла %2 мс</source>
        <translation>its time is %1 ms, but its moves took %2 ms</translation>
    </message>
    <message>
        <source>доска после перемешивания не та, что дает код перемешивания</source>
        <translation>the board after the shuffle is not the one its shuffle code makes</translation>
    </message>
    <message>
        <source>перемешивание не то, что у задачи дня за %1</source>
        <translation>the shuffle is not that of the puzzle of the day for %1</translation>
    </message>
    <message>
        <source>это игра из старой статистики: ее ходы не записаны</source>
        <translation>this game comes from the old statistics: its moves were not recorded</translation>
    </message>
</context>
<context>
    <name>GifAnimator</name>
    <message>
        <source>Не удаётся открыть файл %1</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>Файл %1 не является рисунком GIF</source>
        <translation>File %1 is not a GIF picture</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Содержание</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Перейти к содержанию справки</source>
        <translation>Go to the contents of the help</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Вернуться к предыдущей странице</source>
        <translation>Return to the previous page</translation>
    </message>
    <message>
        <source>Вперед</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Снова перейти к следующей странице</source>
        <translation>Go on to the next page again</translation>
    </message>
    <message>
        <source>Справка: Пельмора</source>
        <translation>Help: Pelmora</translation>
    </message>
    <message>
        <source>Справка: Пельмора - %1</source>
        <translation>Help: Pelmora - %1</translation>
    </message>
</context>
<context>
    <name>IniFiles</name>
    <message>
        <source>Unable to write to %1</source>
        <translation>Unable to write to %1</translation>
    </message>
</context>
<context>
    <name>Journal</name>
    <message>
        <source>Не удалось прочитать журнал игр %1: %2</source>
        <translation>Cannot read the game journal %1: %2</translation>
    </message>
    <message>
        <source>Не удалось переименовать файл %1 в %2</source>
        <translation>Cannot rename file %1 to %2</translation>
    </message>
    <message>
        <source>Не удалось создать папку %1</source>
        <translation>Cannot create folder %1</translation>
    </message>
    <message>
        <source>Журнал игр %1 записан более новой версией игры</source>
        <translation>The game journal %1 was written by a newer version of the game</translation>
    </message>
    <message>
        <source>Не удалось записать журнал игр %1: %2</source>
        <translation>Cannot write the game journal %1: %2</translation>
    </message>
    <message>
        <source>Не удалось перенести статистику %1 в журнал игр</source>
        <translation>Cannot move the statistics %1 into the game journal</translation>
    </message>
    <message>
        <source>Не удалось записать журнал игр %1: %2.<byte value="xd"/>Игра продолжается, но ее запись в журнале может быть неполной.</source>
        <translation>Cannot write the game journal %1: %2.<byte value="xd"/>The game goes on, but its record in the journal may be incomplete.</translation>
    </message>
    <message>
        <source>Журнал игр %1 не найден</source>
        <translation>The game journal %1 is not there</translation>
    </message>
    <message>
        <source>Журнал игр %1 записан другой версией игры</source>
        <translation>The game journal %1 was written by another version of the game</translation>
    </message>
    <message>
        <source>в журнале нет игры %1</source>
        <translation>the journal has no game %1</translation>
    </message>
</context>
<context>
    <name>JournalTransfer</name>
    <message>
        <source>поле «%1» неверно или отсутствует</source>
        <translation>the field “%1” is wrong or missing</translation>
    </message>
    <message>
        <source>Это не журнал игр, выгруженный игрой.</source>
        <translation>This is not a game journal exported by the game.</translation>
    </message>
    <message>
        <source>Версия журнала %1 не поддерживается этой версией игры.</source>
        <translation>Journal version %1 is not supported by this version of the game.</translation>
    </message>
    <message>
        <source>Игра %1 (начата %2) не может быть добавлена: %3.<byte value="xd"/>Ни одна игра не добавлена.</source>
        <translation>Game %1 (started %2) cannot be added: %3.<byte value="xd"/>No game was added.</translation>
    </message>
    <message>
        <source>Файл журнала больше %1 МБ: такой файл игра не импортирует.</source>
        <translation>The journal file is larger than %1 MB: the game does not import a file that large.</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл %1</source>
        <translation>Cannot read the file %1</translation>
    </message>
</context>
<context>
    <name>JournalWriter</name>
    <message>
        <source>Журнал игр записан неизвестной версией игры и сохранен как %1.<byte value="xd"/>Журнал начат заново.</source>
        <translation>The game journal was written by an unknown version of the game and was kept as %1.<byte value="xd"/>A new journal is started.</translation>
    </message>
    <message>
        <source>игра, начатая %1, не записана</source>
        <translation>the game started %1 is not recorded</translation>
    </message>
    <message>
        <source>игра, начатая %1, записана не до конца</source>
        <translation>the game started %1 is not recorded to its end</translation>
    </message>
    <message>
        <source>Журнал игр %1 до конца был занят другой запущенной копией игры:<byte value="xd"/>%2.</source>
        <translation>The game journal %1 was held by another running copy of the game to the end:<byte value="xd"/>%2.</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>Выбор языка игры</source>
        <translation>Choose the language of the game</translation>
    </message>
    <message>
        <source>Показывать игру на русском языке</source>
        <translation>Show the game in Russian</translation>
    </message>
    <message>
        <source>Показывать игру на английском языке</source>
        <translation>Show the game in English</translation>
    </message>
</context>
<context>
    <name>Modules</name>
    <message>
        <source>Переустановите игру.</source>
        <translation>Please reinstall the game.</translation>
    </message>
    <message>
        <source>Не найдена часть игры, файл %1.</source>
        <translation>A part of the game is missing: the file %1.</translation>
    </message>
    <message>
        <source>Часть игры, файл %1, не загружается: %2.</source>
        <translation>A part of the game, the file %1, does not load: %2.</translation>
    </message>
    <message>
        <source>Файл %1 не подходит к этой версии игры.</source>
        <translation>The file %1 does not belong to this version of the game.</translation>
    </message>
</context>
<context>
    <name>PictureChoice</name>
    <message>
        <source>Загрузить рисунок</source>
        <translation>Load a picture</translation>
    </message>
</context>
<context>
    <name>PictureDialog</name>
    <message>
        <source>Bitmaps (*.bmp);;PNG (*.png);;JPEG (*.jpg *.jpeg)</source>
        <translation>Bitmaps (*.bmp);;PNG (*.png);;JPEG (*.jpg *.jpeg)</translation>
    </message>
</context>
<context>
    <name>PictureLoader</name>
    <message>
        <source>Рисунок %1 не найден среди ресурсов программы</source>
        <translation>Picture %1 is not among the program&apos;s resources</translation>
    </message>
    <message>
        <source>Не удается открыть файл %1</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>Файл %1 пуст</source>
        <translation>File %1 is empty</translation>
    </message>
    <message>
        <source>Файл %1 не является рисунком</source>
        <translation>File %1 is not a picture</translation>
    </message>
    <message>
        <source>Рисунок в файле %1 поврежден</source>
        <translation>The picture in file %1 is damaged</translation>
    </message>
    <message>
        <source>Рисунок в файле %1 слишком велик: %2 × %3 точек</source>
        <translation>The picture in file %1 is too large: %2 × %3 pixels</translation>
    </message>
</context>
<context>
    <name>PlayerStats</name>
    <message>
        <source>Файл статистики был поврежден и сохранен как %1.<byte value="xd"/>Статистика игр начата заново.</source>
        <translation>The statistics file was damaged and has been kept as %1.<byte value="xd"/>Your game statistics start afresh.</translation>
    </message>
</context>
<context>
    <name>RegistryStore</name>
    <message>
        <source>The file %1 is damaged at line %2: %3</source>
        <translation>The file %1 is damaged at line %2: %3</translation>
    </message>
    <message>
        <source>an unknown escape \%1 in a quoted text</source>
        <translation>an unknown escape \%1 in a quoted text</translation>
    </message>
    <message>
        <source>a quoted text without its closing quote</source>
        <translation>a quoted text without its closing quote</translation>
    </message>
    <message>
        <source>a value name without &quot;=&quot; after it</source>
        <translation>a value name without &quot;=&quot; after it</translation>
    </message>
    <message>
        <source>a dword value needs 1 to 8 hex digits</source>
        <translation>a dword value needs 1 to 8 hex digits</translation>
    </message>
    <message>
        <source>a value type other than text and dword</source>
        <translation>a value type other than text and dword</translation>
    </message>
    <message>
        <source>a value that is neither a quoted text nor a dword</source>
        <translation>a value that is neither a quoted text nor a dword</translation>
    </message>
    <message>
        <source>more after the value</source>
        <translation>more after the value</translation>
    </message>
    <message>
        <source>bytes that are not UTF-8 text</source>
        <translation>bytes that are not UTF-8 text</translation>
    </message>
    <message>
        <source>the first line is not REGEDIT4</source>
        <translation>the first line is not REGEDIT4</translation>
    </message>
    <message>
        <source>a key header without its closing bracket</source>
        <translation>a key header without its closing bracket</translation>
    </message>
    <message>
        <source>a key deletion, which a stored file does not hold</source>
        <translation>a key deletion, which a stored file does not hold</translation>
    </message>
    <message>
        <source>a key outside HKEY_CURRENT_USER</source>
        <translation>a key outside HKEY_CURRENT_USER</translation>
    </message>
    <message>
        <source>an empty key name in the path</source>
        <translation>an empty key name in the path</translation>
    </message>
    <message>
        <source>a line break in a key name</source>
        <translation>a line break in a key name</translation>
    </message>
    <message>
        <source>a value before any key header</source>
        <translation>a value before any key header</translation>
    </message>
    <message>
        <source>a line that is neither a key header nor a value</source>
        <translation>a line that is neither a key header nor a value</translation>
    </message>
</context>
<context>
    <name>ReplayPicture</name>
    <message>
        <source>Файла рисунка %1 больше нет: плитки пронумерованы.</source>
        <translation>The picture file %1 is gone: the tiles are numbered.</translation>
    </message>
    <message>
        <source>Файл рисунка %1 изменился после игры: плитки пронумерованы.</source>
        <translation>The picture file %1 has changed since the game: the tiles are numbered.</translation>
    </message>
    <message>
        <source>%1: плитки пронумерованы.</source>
        <translation>%1: the tiles are numbered.</translation>
    </message>
</context>
<context>
    <name>ReplayWindow</name>
    <message>
        <source>Повтор игры</source>
        <translation>Game replay</translation>
    </message>
    <message>
        <source>К началу (Home)</source>
        <translation>To the start (Home)</translation>
    </message>
    <message>
        <source>Ход назад (←)</source>
        <translation>A move back (←)</translation>
    </message>
    <message>
        <source>Воспроизведение и пауза (пробел)</source>
        <translation>Play and pause (Space)</translation>
    </message>
    <message>
        <source>Ход вперед (→)</source>
        <translation>A move forward (→)</translation>
    </message>
    <message>
        <source>К концу (End)</source>
        <translation>To the end (End)</translation>
    </message>
    <message>
        <source>Скорость:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Ход: %1 из %2</source>
        <translation>Move: %1 of %2</translation>
    </message>
    <message>
        <source>Время: %1</source>
        <translation>Time: %1</translation>
    </message>
    <message>
        <source>Эта игра перенесена из старой статистики: ее ходы не записаны.</source>
        <translation>This game was moved in from the old statistics: its moves were not recorded.</translation>
    </message>
    <message>
        <source>Еще нет ни одной законченной игры.</source>
        <translation>No game has been finished yet.</translation>
    </message>
    <message>
        <source>Эту игру нельзя воспроизвести: %1.</source>
        <translation>This game cannot be replayed: %1.</translation>
    </message>
</context>
<context>
    <name>ResultName</name>
    <message>
        <source>Некоторых букв имени нет в кодовой странице 1251,<byte value="xd"/>в таблице лучших результатов вместо них будет &quot;?&quot;:<byte value="xd"/>%1</source>
        <translation>Some letters of the name are not in code page 1251,<byte value="xd"/>the best results will show &quot;?&quot; in their place:<byte value="xd"/>%1</translation>
    </message>
</context>
<context>
    <name>ResultsFile</name>
    <message>
        <source>Unable to write to %1</source>
        <translation>Unable to write to %1</translation>
    </message>
</context>
<context>
    <name>ServerApi</name>
    <message>
        <source>такого адреса у сервера таблицы нет</source>
        <translation>the table’s server has no such address</translation>
    </message>
    <message>
        <source>этот адрес не принимает такой запрос</source>
        <translation>this address does not take such a request</translation>
    </message>
    <message>
        <source>сервер таблицы временно недоступен</source>
        <translation>the table’s server is unavailable for now</translation>
    </message>
    <message>
        <source>секрет не тот, что у первого результата игры</source>
        <translation>the secret is not the one the game’s first result came with</translation>
    </message>
    <message>
        <source>параметр «%1» неверен</source>
        <translation>the parameter “%1” is wrong</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>!Ошибка</source>
        <translation>!Error</translation>
    </message>
    <message>
        <source>Failed to create key %1</source>
        <translation>Failed to create key %1</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Invalid data type for &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Failed to set data for &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>ShareLine</name>
    <message>
        <source>Пельмора</source>
        <translation>Pelmora</translation>
    </message>
    <message>
        <source>Задача дня %1</source>
        <translation>Puzzle of the day %1</translation>
    </message>
    <message numerus="yes">
        <source>%n ходов</source>
        <translation>
            <numerusform>%n move</numerusform>
            <numerusform>%n moves</numerusform>
        </translation>
    </message>
    <message>
        <source>можно было за %1</source>
        <translation>could be done in %1</translation>
    </message>
    <message>
        <source>место %1 из %2</source>
        <translation>place %1 of %2</translation>
    </message>
</context>
<context>
    <name>ShellUtils</name>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Ошибка копирования файла %1</source>
        <translation>Error copying file %1</translation>
    </message>
</context>
<context>
    <name>ShuffleCode</name>
    <message>
        <source>«%1» не бывает в кодах перемешивания: в них только цифры и латинские буквы, кроме U.</source>
        <translation>“%1” never appears in a shuffle code: codes hold only digits and Latin letters other than U.</translation>
    </message>
    <message>
        <source>В коде должно быть 9 знаков, не считая дефисов: размер поля и ещё восемь. Здесь их %1.</source>
        <translation>A code has 9 characters, not counting dashes: the board size and eight more. This one has %1.</translation>
    </message>
    <message>
        <source>Код начинается с размера поля, цифры от 3 до 9, а не с «%1».</source>
        <translation>A code begins with the board size, a digit from 3 to 9, not with “%1”.</translation>
    </message>
    <message>
        <source>Код не сходится: в нём опечатка — неверный знак или два соседних знака переставлены.</source>
        <translation>The code does not add up: it has a typo, a wrong character or two neighbouring characters swapped.</translation>
    </message>
</context>
<context>
    <name>ShuffleCodeDialog</name>
    <message>
        <source>Код перемешивания</source>
        <translation>Shuffle code</translation>
    </message>
    <message>
        <source>Код этого перемешивания:</source>
        <translation>The code of this shuffle:</translation>
    </message>
    <message>
        <source>Задача дня за %1, код перемешивания:</source>
        <translation>Puzzle of the day for %1, shuffle code:</translation>
    </message>
    <message>
        <source>С этим кодом любой сыграет то же перемешивание: «Игра → Играть по коду…».</source>
        <translation>With this code anyone plays the same shuffle: “Game → Play a code…”.</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ShuffleCommands</name>
    <message>
        <source>Играть по коду</source>
        <translation>Play a code</translation>
    </message>
    <message>
        <source>Код перемешивания, например 5-4HMA-SW9S:</source>
        <translation>Shuffle code, such as 5-4HMA-SW9S:</translation>
    </message>
    <message>
        <source>Код «%1» не подходит.</source>
        <translation>The code “%1” is not a valid shuffle code.</translation>
    </message>
    <message>
        <source>Вы хотите начать другую игру ?</source>
        <translation>Do you want to start another game?</translation>
    </message>
    <message>
        <source>Вы хотите начать игру заново?</source>
        <translation>Do you want to start the game again?</translation>
    </message>
    <message>
        <source>У игры на поле %1 х %1 нет кода: коды есть у полей от 3 х 3 до 9 х 9.</source>
        <translation>A game on a %1 x %1 board has no code: codes are for boards from 3 x 3 to 9 x 9.</translation>
    </message>
    <message>
        <source>Код перемешивания не указан: после --code пишут код, например --code 5-4HMA-SW9S.</source>
        <translation>No shuffle code given: --code takes a code, for example --code 5-4HMA-SW9S.</translation>
    </message>
</context>
<context>
    <name>Solver</name>
    <message>
        <source>Недопустимый размер поля: %1</source>
        <translation>Invalid board size: %1</translation>
    </message>
</context>
<context>
    <name>StatsFile</name>
    <message>
        <source>Cannot rename file %1 to %2</source>
        <translation>Cannot rename file %1 to %2</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Cannot open file %1</translation>
    </message>
</context>
<context>
    <name>StatsWindow</name>
    <message>
        <source>%1 х %1</source>
        <translation>%1 x %1</translation>
    </message>
    <message>
        <source>Статистика</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Ходов</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source>Секунд</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>Ходы</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Доска</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>Начато</source>
        <translation>Started</translation>
    </message>
    <message>
        <source>Собрано</source>
        <translation>Solved</translation>
    </message>
    <message>
        <source>С
подсказкой</source>
        <translation>With
hints</translation>
    </message>
    <message>
        <source>Меньше всего
ходов</source>
        <translation>Fewest
moves</translation>
    </message>
    <message>
        <source>Ходов
в среднем</source>
        <translation>Average
moves</translation>
    </message>
    <message>
        <source>Лучшее
время</source>
        <translation>Best
time</translation>
    </message>
    <message>
        <source>Время
в среднем</source>
        <translation>Average
time</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>собрана</source>
        <translation>solved</translation>
    </message>
    <message>
        <source>остановлена</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>другой уровень</source>
        <translation>another level</translation>
    </message>
    <message>
        <source>другой рисунок</source>
        <translation>another picture</translation>
    </message>
    <message>
        <source>окно закрыто</source>
        <translation>window closed</translation>
    </message>
    <message>
        <source>не закончена</source>
        <translation>unfinished</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>Начата</source>
        <translation>Started</translation>
    </message>
    <message>
        <source>Подсказка</source>
        <translation>Hint</translation>
    </message>
    <message>
        <source>Код</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>%1, задача дня</source>
        <translation>%1, puzzle of the day</translation>
    </message>
    <message>
        <source>Задача дня решена дней подряд: %1</source>
        <translation>Days in a row with the puzzle of the day solved: %1</translation>
    </message>
    <message>
        <source>Итог</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <source>Повтор</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>Игры</source>
        <translation>Games</translation>
    </message>
    <message>
        <source>Игры, собранные с подсказкой, считаются сыгранными и собранными, но в лучшие и средние результаты и в графики не входят. Средние из 5 и из 12: последних игр / лучшее, без лучшей и худшей игры.</source>
        <translation>Games solved with a hint count as played and solved, but they stay out of the best and average results and out of the charts. Averages of 5 and of 12: of the last games / the best, without the best and the worst game.</translation>
    </message>
    <message>
        <source>Экспорт…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>Импорт…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>Ходов, из 5
сейчас / лучшее</source>
        <translation>Moves, of 5
now / best</translation>
    </message>
    <message>
        <source>Ходов, из 12
сейчас / лучшее</source>
        <translation>Moves, of 12
now / best</translation>
    </message>
    <message>
        <source>Время, из 5
сейчас / лучшее</source>
        <translation>Time, of 5
now / best</translation>
    </message>
    <message>
        <source>Время, из 12
сейчас / лучшее</source>
        <translation>Time, of 12
now / best</translation>
    </message>
    <message>
        <source>Поделиться результатом</source>
        <translation>Share the result</translation>
    </message>
</context>
<context>
    <name>TBestUser</name>
    <message>
        <source>Очки</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Игрок</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Игра</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Начать новую игру</source>
        <translation>Start a new game</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Стоп игра, показать первоначальное состояние!</source>
        <translation>Stop the game, show the picture whole!</translation>
    </message>
    <message>
        <source>%1 х %1</source>
        <translation>%1 x %1</translation>
    </message>
    <message>
        <source>Выбор количества ячеек</source>
        <translation>Choose the number of cells</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Выход из программы</source>
        <translation>Leave the program</translation>
    </message>
    <message>
        <source>Рисунок</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Закрузка нового изображения</source>
        <translation>Load a new picture</translation>
    </message>
    <message>
        <source>&quot;Клубничка&quot;</source>
        <translation>&quot;Strawberry&quot;</translation>
    </message>
    <message>
        <source>&quot;Черная акула&quot;</source>
        <translation>&quot;Black shark&quot;</translation>
    </message>
    <message>
        <source>&quot;Мышка&quot;</source>
        <translation>&quot;Mouse&quot;</translation>
    </message>
    <message>
        <source>&quot;Кошка&quot;</source>
        <translation>&quot;Cat&quot;</translation>
    </message>
    <message>
        <source>Загрузить из файла</source>
        <translation>Load from file</translation>
    </message>
    <message>
        <source>Загрузка нового изображения из внешнего файла</source>
        <translation>Load a new picture from a file of your own</translation>
    </message>
    <message>
        <source>Помощь</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Содержание</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Ознакомиться со справкой</source>
        <translation>Read the help</translation>
    </message>
    <message>
        <source>Домашняя страница</source>
        <translation>Home page</translation>
    </message>
    <message>
        <source>Посетите сайт. Найдете другие игры.</source>
        <translation>Visit the site. You will find other games.</translation>
    </message>
    <message>
        <source>Письмо автору</source>
        <translation>Write to the author</translation>
    </message>
    <message>
        <source>Присылайте свои замечания, предложения.</source>
        <translation>Send your remarks and suggestions.</translation>
    </message>
    <message>
        <source>Ход: %1</source>
        <translation>Moves: %1</translation>
    </message>
    <message>
        <source>Игра не закончена,<byte value="xd"/></source>
        <translation>The game is not over,<byte value="xd"/></translation>
    </message>
    <message>
        <source>Вы хотите начать игру заново?</source>
        <translation>Do you want to start the game again?</translation>
    </message>
    <message>
        <source>Вы хотите прервать игру ?</source>
        <translation>Do you want to break off the game?</translation>
    </message>
    <message>
        <source>Вы хотите начать другую игру ?</source>
        <translation>Do you want to start another game?</translation>
    </message>
    <message>
        <source>Вы хотите начать игру с другим рисунком?</source>
        <translation>Do you want to start a game with another picture?</translation>
    </message>
    <message>
        <source>Отменить ход</source>
        <translation>Undo move</translation>
    </message>
    <message>
        <source>Отменить последний ход</source>
        <translation>Take back the last move</translation>
    </message>
    <message>
        <source>Вернуть ход</source>
        <translation>Redo move</translation>
    </message>
    <message>
        <source>Вернуть отменённый ход</source>
        <translation>Make the undone move again</translation>
    </message>
    <message>
        <source>Подсказка</source>
        <translation>Hint</translation>
    </message>
    <message>
        <source>Показать следующий ход решения</source>
        <translation>Show the next move of a solution</translation>
    </message>
    <message>
        <source>Анимация</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>Плавно сдвигать строки и столбцы</source>
        <translation>Slide rows and columns smoothly</translation>
    </message>
    <message>
        <source>Статистика</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Сыгранные игры и ваши результаты по размерам доски</source>
        <translation>Games played and your results by board size</translation>
    </message>
    <message>
        <source>Файл настроек %1 поврежден, и игра не может его прочитать. Он сохранен под именем %2; игра начинает с настройками по умолчанию.</source>
        <translation>The settings file %1 is damaged and the game cannot read it. It has been kept as %2; the game starts with the default settings.</translation>
    </message>
    <message>
        <source>Повтор последней игры</source>
        <translation>Replay the last game</translation>
    </message>
    <message>
        <source>Посмотреть, как шла последняя законченная игра</source>
        <translation>Watch how the last finished game went</translation>
    </message>
    <message>
        <source>Номера на плитках</source>
        <translation>Tile numbers</translation>
    </message>
    <message>
        <source>Показывать на каждой плитке ее номер на собранной картинке</source>
        <translation>Show on every tile its number in the finished picture</translation>
    </message>
    <message>
        <source>Задача дня</source>
        <translation>Puzzle of the day</translation>
    </message>
    <message>
        <source>Перемешивание дня для этого размера поля, одно для всех</source>
        <translation>Today&apos;s shuffle for this board size, the same for everyone</translation>
    </message>
    <message>
        <source>Играть по коду…</source>
        <translation>Play a code…</translation>
    </message>
    <message>
        <source>Сыграть перемешивание по его коду</source>
        <translation>Play a shuffle by its code</translation>
    </message>
    <message>
        <source>Сыграть это перемешивание снова</source>
        <translation>Play this shuffle again</translation>
    </message>
    <message>
        <source>Начать последнюю игру заново с того же перемешивания</source>
        <translation>Start the last game again from the same shuffle</translation>
    </message>
    <message>
        <source>Код перемешивания…</source>
        <translation>Shuffle code…</translation>
    </message>
    <message>
        <source>Код перемешивания этой игры: сыграть его снова или поделиться им</source>
        <translation>The shuffle code of this game: play it again or share it</translation>
    </message>
    <message>
        <source>Таблица дня…</source>
        <translation>The day&apos;s table…</translation>
    </message>
    <message>
        <source>Результаты задачи дня у всех игроков: места, ходы и время</source>
        <translation>Everyone&apos;s results of the puzzle of the day: places, moves and time</translation>
    </message>
    <message>
        <source>Удалить мои результаты с сервера</source>
        <translation>Remove my results from the server</translation>
    </message>
    <message>
        <source>Убрать все ваши результаты из таблицы дня на сервере</source>
        <translation>Remove all your results from the day&apos;s table on the server</translation>
    </message>
</context>
<context>
    <name>TableOffer</name>
    <message>
        <source>Отправить результат в таблицу дня под именем «%1»?</source>
        <translation>Send the result to the day&apos;s table under the name “%1”?</translation>
    </message>
    <message>
        <source>Отправить в таблицу дня</source>
        <translation>Send to the day&apos;s table</translation>
    </message>
    <message>
        <source>Не отправлять</source>
        <translation>Don&apos;t send</translation>
    </message>
    <message>
        <source>Запомнить ответ</source>
        <translation>Remember the answer</translation>
    </message>
    <message>
        <source>Результат отправляется в таблицу дня под именем «%1».</source>
        <translation>The result is being sent to the day&apos;s table under the name “%1”.</translation>
    </message>
    <message>
        <source>Задача дня за %1 собрана.</source>
        <translation>The puzzle of the day for %1 is solved.</translation>
    </message>
    <message>
        <source>Поделиться результатом</source>
        <translation>Share the result</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TableOutbox</name>
    <message>
        <source>таблица дня закрыта</source>
        <translation>the day&apos;s table is closed</translation>
    </message>
</context>
<context>
    <name>TableProtocol</name>
    <message>
        <source>сервер таблицы ответил кодом %1</source>
        <translation>the table server answered with code %1</translation>
    </message>
    <message>
        <source>Нет связи с сервером таблицы</source>
        <translation>No connection to the table server</translation>
    </message>
    <message>
        <source>Игрок</source>
        <translation>Player</translation>
    </message>
</context>
<context>
    <name>TableSendingMenu</name>
    <message>
        <source>Отправлять в таблицу дня</source>
        <translation>Send to the day&apos;s table</translation>
    </message>
    <message>
        <source>Что делать с решенной задачей дня</source>
        <translation>What to do with a solved puzzle of the day</translation>
    </message>
    <message>
        <source>Спрашивать</source>
        <translation>Ask</translation>
    </message>
    <message>
        <source>Спрашивать после каждой задачи дня, отправлять ли ее в таблицу</source>
        <translation>Ask after every puzzle of the day whether to send it to the table</translation>
    </message>
    <message>
        <source>Всегда</source>
        <translation>Always</translation>
    </message>
    <message>
        <source>Отправлять решенную задачу дня в таблицу без вопроса</source>
        <translation>Send a solved puzzle of the day to the table without a question</translation>
    </message>
    <message>
        <source>Никогда</source>
        <translation>Never</translation>
    </message>
    <message>
        <source>Не отправлять задачи дня в таблицу и не спрашивать</source>
        <translation>Don&apos;t send puzzles of the day to the table, and don&apos;t ask</translation>
    </message>
</context>
<context>
    <name>TextUtils</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Cannot open file %1</translation>
    </message>
</context>
<context>
    <name>WindowScale</name>
    <message>
        <source>Обычный размер</source>
        <translation>Normal size</translation>
    </message>
    <message>
        <source>Окно и доска первоначального размера</source>
        <translation>The window and the board at their first size</translation>
    </message>
    <message>
        <source>Во весь экран</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Доска на весь экран; Esc или F11 — вернуться в окно</source>
        <translation>The board on the whole screen; Esc or F11 returns to the window</translation>
    </message>
</context>
</TS>
