/*
 * Drives TtdBanner step by step against a local copy of the banner site and checks what it
 * fetches, stores and shows. init starts the site server and wires a banner object to it, to an
 * animator on a plain widget and to a launcher that only records the pages to open. Step runs one
 * ShowNextBanner and waits until no fetch is left; after that the tests read the entry list, the
 * index and date in the state file, the work folder, the server's counters and the banner window.
 * With no description at hand, a step only fetches it; later steps move the index on and show a
 * banner. The last test runs the same course through the real main window and its timer.
 */
#include "app/Form1.h"
#include "app/PelmoraApplication.h"
#include "banner/BannerGet.h"
#include "banner/BannerThread.h"
#include "banner/ShortDate.h"
#include "banner/ubannerfrm.h"
#include "platform/AppError.h"
#include "platform/Modules.h"
#include "platform/ShellLaunch.h"
#include "platform/store/DataFolders.h"
#include "settings/Settings.h"
#include "settings/WebLinks.h"
#include "tests/banner/BannerSite.h"
#include "tests/banner/TestGif.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFiles.h"
#include "util/Cp1251.h"
#include "util/IniFiles.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Passed to the INI functions as a bare name, while init removes the file from WindowsFolder();
// the work folder of a test does not hold it.
const QString StateFile = QStringLiteral("temp.ini");
// Names no port, since the fetch takes the server's from SetHttpPortForTests. The closing slash
// matters: paths are appended to this directly, and init relies on it when it cuts the root off.
const QString LocalRoot = QStringLiteral("http://127.0.0.1/");
const QByteArray DescriptionPath = QByteArrayLiteral("/banner.ini");

// The banners of the local site, in the order of its description file.
struct SiteBanner {
    QByteArray path;
    QSize size;
    // The page a click opens, which the entry's hint carries in front of its '#'.
    QString page;
};
// The place in this array equals the index in the state file, so tests use a stored index to pick
// the banner they expect.
const SiteBanner SiteBanners[] = {
    {"/banner/pelmora468x60.gif", {468, 60}, QStringLiteral("http://www.example.org/pelmora.html")},
    {"/banner/shift234x60.gif", {234, 60}, QStringLiteral("http://www.example.org/games.html")},
    {"/banner/tandrel88x31.gif", {88, 31}, QStringLiteral("http://www.example.org/")},
};

// Gives the form of the site's own file: Windows-1251 text with a section line first and "\r\n"
// after every line. Entries "a" and "b" become "[banner]\r\na\r\nb\r\n".
QByteArray Description(const QStringList& entries)
{
    return ToCp1251(QStringLiteral("[banner]\r\n") + entries.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// An entry is the image address and the hint with a bar between them: "a.gif" and "text" give the
// root followed by "banner/a.gif|text".
QString Entry(const QString& image, const QString& hint)
{
    return LocalRoot + QStringLiteral("banner/") + image + QLatin1Char('|') + hint;
}

// -100 stands for "nothing stored". No test stores or expects that value as an index, so the two
// cannot be confused.
int StoredIndex()
{
    return IniReadInteger(StateFile, "banner", ToCp1251(QStringLiteral("номер")), -100);
}

void StoreIndex(int index)
{
    IniWriteInteger(StateFile, "banner", ToCp1251(QStringLiteral("номер")), index);
}

QString StoredDate()
{
    return FromCp1251(IniReadString(StateFile, "banner", ToCp1251(QStringLiteral("дата")), ""));
}

// Uses the short form of the system's locale, the same one the tests expect the banner code to
// write, so the date can be read back on a machine with any regional settings.
void StoreDate(QDate date)
{
    IniWriteString(StateFile, "banner", ToCp1251(QStringLiteral("дата")),
                   ToCp1251(ShortDateText(date, QLocale::system())));
}

// Emits the signal directly, so the control needs neither to be visible nor to lie under the
// mouse.
void Click(TGifAnimator* target)
{
    emit target->clicked();
}

// The entries of a description file, without their line ends.
QList<QByteArray> EntriesOf(const QByteArray& description)
{
    QList<QByteArray> entries;
    // Splitting at '\n' leaves a '\r' on each line, which trimmed() takes off. Section lines and
    // blank lines are skipped, but sections are not told apart.
    for (const QByteArray& line : description.split('\n'))
        if (const QByteArray entry = line.trimmed(); !entry.isEmpty() && !entry.startsWith('['))
            entries << entry;
    return entries;
}

// A loopback port with nothing listening on it.
quint16 ClosedPort()
{
    // The system picks a free port for the probe, and the probe's destruction on return frees it
    // again.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

class TestBannerManager : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theConstructorsDefaults();
    void theSetterPreparesTheControl();

    void firstRunFetchesTheDescriptionThenRotates();
    void aSingleEntryIsUsedEveryTime();
    void theStoredIndexWrapsAround_data();
    void theStoredIndexWrapsAround();
    void anEntryOutsideTheListIsAnError_data();
    void anEntryOutsideTheListIsAnError();

    void theDescriptionIsFetchedAgainAfterMoreThanSevenDays_data();
    void theDescriptionIsFetchedAgainAfterMoreThanSevenDays();
    void aStoredDateThatDoesNotReadFailsOnce();
    void shortDatesReadBackInEveryLocale_data();
    void shortDatesReadBackInEveryLocale();

    void aCachedImageIsUsedWithoutAFetch();
    void onlyBannersThatFitAreShown_data();
    void onlyBannersThatFitAreShown();
    void entriesWithoutAFileNameShowNothing_data();
    void entriesWithoutAFileNameShowNothing();
    void theHintGivesTheTooltipAndThePage_data();
    void theHintGivesTheTooltipAndThePage();
    void theKindComesFromTheFirstDot_data();
    void theKindComesFromTheFirstDot();
    void withoutBFormTheBannerShowsOnTheMainWindow();
    void aGifThatDoesNotLoadIsDroppedFromTheCache();
    void aFailedFetchStopsTheBannerWork();
    void aMissingHttpModuleIsAnErrorThatStopsTheBannerWork();
    void anUnreadableDescriptionReachesTheErrorBox();
    void destructionDuringASlowFetchDoesNotWait();

    void theMainWindowDrivesTheBanner();

private:
    // One banner step; waits until its fetch, if any, has been handled.
    void Step();
    // The work folder already holds the site's description, read today.
    void PlaceDescription(const QByteArray& description);
    // A failed check leaves only this helper, not the test that called it; a test that must not go
    // on asks QTest::currentTestFailed().
    void VerifyShown(const SiteBanner& banner, const QString& hint);
    void VerifyNothingShown();

    std::unique_ptr<QTemporaryDir> dir_;
    QString workDir_;
    std::unique_ptr<BannerSiteServer> server_;
    std::unique_ptr<QWidget> mainWindow_;
    // Owned by mainWindow_, so it is gone once cleanup has reset that.
    TGifAnimator* animator_ = nullptr;
    std::unique_ptr<TtdBanner> banner_;
    // The addresses handed to the launcher, in order; nothing is really opened.
    QList<QUrl> opened_;
    // The site's hint texts by request path, so that they can be looked up with SiteBanner::path.
    QHash<QByteArray, QString> hints_;
};

void TestBannerManager::init()
{
    // This file lies outside the temporary folder, so the index and date of an earlier test would
    // otherwise carry over.
    QFile::remove(WindowsFolder() + StateFile);
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    workDir_ = dir_->path() + QLatin1Char('/');

    const QHash<QByteArray, QByteArray> site = LocalBannerSite(LocalRoot);
    server_ = std::make_unique<BannerSiteServer>(site);
    TtdBannerThread::SetHttpPortForTests(server_->Port());
    // Each entry is cut at its first '|'. The root has 17 characters, so cutting the address at 16
    // keeps the root's closing slash and leaves a request path such as "/banner/shift234x60.gif".
    for (const QByteArray& entry : EntriesOf(site.value(DescriptionPath)))
        hints_.insert(entry.left(entry.indexOf('|')).mid(LocalRoot.size() - 1),
                      FromCp1251(entry.mid(entry.indexOf('|') + 1)));

    mainWindow_ = std::make_unique<QWidget>();
    mainWindow_->resize(400, 300);
    animator_ = new TGifAnimator(mainWindow_.get());
    // The place and size the animator also has on the real main window. Later checks count on
    // them: the position stays when a banner is shown in place, and the size is used when an image
    // does not load.
    animator_->setGeometry(238, 77, 28, 34);

    banner_ = std::make_unique<TtdBanner>();
    // Work folder, temporary file and site replace defaults that point to the Windows folder and
    // the built-in site. The other settings stay as constructed, so banners appear in their own
    // window.
    banner_->SetRxGifAnimator(animator_);
    banner_->SetWorkDir(workDir_);
    banner_->SetFileName(workDir_ + QStringLiteral("banner.tmp"));
    banner_->SetWebSite(LocalRoot);

    opened_.clear();
    // The lambda refers to this object's list, so cleanup has to take it out again.
    SetShellLauncher([this](const QUrl& url) { opened_ << url; });
}

void TestBannerManager::cleanup()
{
    // The banner goes first because it refers to the animator, which dies with the main window. A
    // test may have reset it already; resetting a null pointer does nothing.
    banner_.reset();
    mainWindow_.reset();
    server_.reset();
    TtdBannerThread::SetHttpPortForTests(0);
    SetShellLauncher({});
    hints_.clear();
    // Objects waiting in deleteLater are destroyed now instead of during the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ShowNextBanner either finishes within the call or starts a fetch whose result arrives through
// the event loop. QTRY_VERIFY runs that loop until the banner has let go of its fetch.
void TestBannerManager::Step()
{
    banner_->ShowNextBanner();
    QTRY_VERIFY(banner_->Thread() == nullptr);
}

// With today's date the description counts as fresh, so the next step goes straight to an entry
// without asking the server.
void TestBannerManager::PlaceDescription(const QByteArray& description)
{
    WriteFile(workDir_ + QStringLiteral("banner.ini"), description);
    StoreDate(QDate::currentDate());
}

void TestBannerManager::VerifyShown(const SiteBanner& banner, const QString& hint)
{
    TAvBannerFrm* window = banner_->BannerFrm();
    QVERIFY(window->isVisible());
    // The window is 10 pixels wider than the banner and just as high: 468 x 60 gives 478 x 60.
    QCOMPARE(window->size(), banner.size + QSize(10, 0));
    QCOMPARE(window->Banner->size(), banner.size);
    QCOMPARE(window->Banner->Hint(), hint);
    // Meant for hints with a '#'. Without one, left(-1) would return the whole text, while the
    // banner then has no page at all, as theHintGivesTheTooltipAndThePage expects.
    QCOMPARE(window->PageURL, hint.left(hint.indexOf(QLatin1Char('#'))));
    // mainWindow_ is never shown, so isVisible() would be false in any case; isVisibleTo tells
    // whether the control itself has been hidden.
    QVERIFY(!animator_->isVisibleTo(mainWindow_.get()));
    // An inactive banner has finished its step and is ready for the next; the tests of failures
    // expect it to stay active.
    QCOMPARE(banner_->Active(), false);
}

void TestBannerManager::VerifyNothingShown()
{
    QVERIFY(!banner_->BannerFrm()->isVisible());
    QVERIFY(!animator_->isVisibleTo(mainWindow_.get()));
}

void TestBannerManager::theConstructorsDefaults()
{
    // A new object, because init has already changed the settings of banner_.
    const TtdBanner fresh;
    const QString site = QStringLiteral(PELMORA_BANNER_SITE);
    QCOMPARE(fresh.WebSite(), site);
    QCOMPARE(fresh.IniFile(), QStringLiteral("banner.ini"));
    QCOMPARE(fresh.ImageURL(), site + QStringLiteral("banner/td88x31x2.gif"));
    QCOMPARE(fresh.WorkDir(), WindowsFolder());
    QCOMPARE(fresh.FileName(), WindowsFolder() + QStringLiteral("banner.tmp"));
    QCOMPARE(fresh.RxGifHint(), QString());
    QCOMPARE(fresh.RxGifAnimator(), nullptr);
    QCOMPARE(fresh.BForm(), true);
    QCOMPARE(fresh.Active(), false);
    QVERIFY(fresh.LinksStr().isEmpty());
    QCOMPARE(fresh.MaxBannerWidth(), 468);
    QCOMPARE(fresh.MaxBannerHeight(), 100);
    QVERIFY(fresh.BannerFrm() != nullptr);
    QVERIFY(!fresh.BannerFrm()->isVisible());
    // Having no parent makes the banner window a top-level one, apart from the main window.
    QCOMPARE(fresh.BannerFrm()->parent(), nullptr);
    QCOMPARE(fresh.BannerFrm()->PageURL, site);
}

void TestBannerManager::theSetterPreparesTheControl()
{
    auto* control = new TGifAnimator(mainWindow_.get());
    control->show();
    // Takes the place of animator_, which init had set; the old control's clicks must no longer
    // count from here on.
    banner_->SetRxGifAnimator(control);
    QCOMPARE(banner_->RxGifAnimator(), control);
    QVERIFY(!control->isVisibleTo(mainWindow_.get()));
    QCOMPARE(control->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(control->autoFillBackground());

    // The page is what stands before the '#', so the text behind it must not appear in the opened
    // address.
    banner_->SetRxGifHint(QStringLiteral("http://www.example.org/page.html#Текст"));
    Click(animator_);
    QVERIFY(opened_.isEmpty());
    Click(control);
    QCOMPARE(opened_, QList<QUrl>{QUrl(QStringLiteral("http://www.example.org/page.html"))});

    // Null is allowed and only lets go of the control, which lives on in the main window; its
    // click then opens nothing more.
    banner_->SetRxGifAnimator(nullptr);
    QCOMPARE(banner_->RxGifAnimator(), nullptr);
    Click(control);
    QCOMPARE(opened_.size(), 1);
}

void TestBannerManager::firstRunFetchesTheDescriptionThenRotates()
{
    // The work folder is empty, so this step can only fetch the description. It shows nothing and
    // leaves the index unwritten, hence the -100 below.
    Step();
    QCOMPARE(server_->Requests(DescriptionPath), 1);
    QCOMPARE(server_->TotalRequests(), 1);
    QCOMPARE(banner_->CurrentFile(), QStringLiteral("banner.ini"));
    QCOMPARE(banner_->ImageURL(), LocalRoot + QStringLiteral("banner.ini"));
    QCOMPARE(banner_->LinksStr().size(), 3);
    QCOMPARE(ReadFile(workDir_ + QStringLiteral("banner.ini")), LocalBannerSite(LocalRoot).value(DescriptionPath));
    QCOMPARE(banner_->Active(), false);
    VerifyNothingShown();
    QCOMPARE(StoredIndex(), -100);

    // The index is raised before use. With none stored it counts from 0, so entry 1 comes first,
    // then 2, then 0 after the wrap, and entry 1 again, this time from the work folder.
    for (const int n : {1, 2, 0, 1}) {
        const SiteBanner& expected = SiteBanners[n];
        const int fetchesBefore = server_->Requests(expected.path);
        banner_->ShowNextBanner();
        const bool cached = fetchesBefore > 0;
        // A cached image shows within the call itself.
        QCOMPARE(banner_->Thread() == nullptr, cached);
        QTRY_VERIFY(banner_->Thread() == nullptr);
        // Holds on every turn: a first showing has just made its one request, and a repeated one
        // must not add another.
        QCOMPARE(server_->Requests(expected.path), 1);
        QCOMPARE(StoredIndex(), n);
        // "/banner/" has 8 characters, so the rest is the bare file name under which the image is
        // kept.
        QCOMPARE(banner_->CurrentFile(), QString::fromLatin1(expected.path.mid(8)));
        QVERIFY(QFile::exists(workDir_ + banner_->CurrentFile()));
        QCOMPARE(banner_->RxGifHint(), hints_.value(expected.path));
        VerifyShown(expected, hints_.value(expected.path));
        // A failed check inside VerifyShown returns only from there; without this the loop would
        // go on and report errors that merely follow from it.
        if (QTest::currentTestFailed())
            return;
    }
    // One request for the description and one for each of the three images; the fourth turn made
    // none.
    QCOMPARE(server_->TotalRequests(), 4);
    QCOMPARE(StoredDate(), ShortDateText(QDate::currentDate(), QLocale::system()));
}

void TestBannerManager::aSingleEntryIsUsedEveryTime()
{
    const QString hint = QStringLiteral("http://www.example.org/one.html#Единственный");
    server_->Put(DescriptionPath, Description({Entry(QStringLiteral("tandrel88x31.gif"), hint)}));
    Step();
    QCOMPARE(banner_->LinksStr().size(), 1);
    // With one entry the next index, 0 + 1, is already past the end and wraps to 0 every time.
    // Only the first turn fetches the image.
    for (int call = 0; call < 3; ++call) {
        Step();
        QCOMPARE(StoredIndex(), 0);
        VerifyShown(SiteBanners[2], hint);
    }
    QCOMPARE(server_->Requests(SiteBanners[2].path), 1);
}

void TestBannerManager::theStoredIndexWrapsAround_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("used");
    // The rule behind the rows: add 1, and go to 0 if the result is not below the number of
    // entries. With three entries 2 becomes 3 and so 0, 7 becomes 8 and so 0, and -1 becomes 0
    // without a wrap.
    QTest::newRow("0 goes to 1") << 0 << 1;
    QTest::newRow("2 of three goes to 0") << 2 << 0;
    QTest::newRow("7 of three, from a longer description") << 7 << 0;
    QTest::newRow("-1 goes to 0") << -1 << 0;
}

void TestBannerManager::theStoredIndexWrapsAround()
{
    QFETCH(int, stored);
    QFETCH(int, used);
    PlaceDescription(LocalBannerSite(LocalRoot).value(DescriptionPath));
    StoreIndex(stored);
    Step();
    QCOMPARE(server_->Requests(DescriptionPath), 0);
    QCOMPARE(StoredIndex(), used);
    VerifyShown(SiteBanners[used], hints_.value(SiteBanners[used].path));
}

void TestBannerManager::anEntryOutsideTheListIsAnError_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("written");
    const QByteArray site = LocalBannerSite(LocalRoot).value(DescriptionPath);
    // -5 + 1 is -4, which is not past the end and so is not reset, but there is no such entry.
    QTest::newRow("stored index -5") << site << -5 << -4;
    // Lines of another section do not count, so the list is empty. 3 + 1 wraps to 0, and even
    // entry 0 is missing.
    QTest::newRow("a description without entries") << QByteArray("[banner]\r\n[other]\r\nx|y\r\n") << 3 << 0;
}

void TestBannerManager::anEntryOutsideTheListIsAnError()
{
    QFETCH(QByteArray, description);
    QFETCH(int, stored);
    QFETCH(int, written);
    PlaceDescription(description);
    StoreIndex(stored);
    QVERIFY_THROWS_EXCEPTION(AppError, banner_->ShowNextBanner());
    // The error leaves the banner active. The index was written before the entry was looked up, so
    // the new value stays in the state file.
    QCOMPARE(banner_->Active(), true);
    QCOMPARE(StoredIndex(), written);
    QCOMPARE(server_->TotalRequests(), 0);
    VerifyNothingShown();
}

void TestBannerManager::theDescriptionIsFetchedAgainAfterMoreThanSevenDays_data()
{
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("fetched");
    // The limit is strict: a description of exactly 7 days still counts. A date in the future
    // gives a negative age and causes no fetch either.
    QTest::newRow("8 days") << 8 << true;
    QTest::newRow("a year") << 365 << true;
    QTest::newRow("exactly 7 days") << 7 << false;
    QTest::newRow("yesterday") << 1 << false;
    QTest::newRow("a date still to come") << -3 << false;
}

void TestBannerManager::theDescriptionIsFetchedAgainAfterMoreThanSevenDays()
{
    QFETCH(int, daysAgo);
    QFETCH(bool, fetched);
    // The copy in the work folder is an older description with one entry.
    const QString oldEntry
        = Entry(QStringLiteral("tandrel88x31.gif"), QStringLiteral("http://old.example.org/#Старый"));
    PlaceDescription(Description({oldEntry}));
    // PlaceDescription has just stored today's date, so the older one must be written after it.
    StoreDate(QDate::currentDate().addDays(-daysAgo));
    StoreIndex(0);

    Step();
    // The stored date becomes today's in both cases, even when nothing was fetched.
    QCOMPARE(StoredDate(), ShortDateText(QDate::currentDate(), QLocale::system()));
    QCOMPARE(server_->Requests(DescriptionPath), fetched ? 1 : 0);
    if (fetched) {
        // Behind the entries read at the start of the run.
        QCOMPARE(banner_->LinksStr().size(), 4);
        QCOMPARE(FromCp1251(banner_->LinksStr().first()), oldEntry);
        QCOMPARE(banner_->LinksStr().mid(1), EntriesOf(LocalBannerSite(LocalRoot).value(DescriptionPath)));
        // The index is 0 in both branches for different reasons: here the step ended with the
        // fetch and did not touch it, below 0 + 1 wrapped to 0 in a list of one entry.
        QCOMPARE(StoredIndex(), 0);
        VerifyNothingShown();
    } else {
        QCOMPARE(banner_->LinksStr().size(), 1);
        QCOMPARE(StoredIndex(), 0);
        VerifyShown(SiteBanners[2], QStringLiteral("http://old.example.org/#Старый"));
    }
}

void TestBannerManager::aStoredDateThatDoesNotReadFailsOnce()
{
    PlaceDescription(LocalBannerSite(LocalRoot).value(DescriptionPath));
    IniWriteString(StateFile, "banner", ToCp1251(QStringLiteral("дата")), "весной");
    QVERIFY_THROWS_EXCEPTION(AppError, banner_->ShowNextBanner());
    QCOMPARE(banner_->Active(), true);
    // The text that could not be read has been replaced by today's date, so the error cannot come
    // back with the next start.
    QCOMPARE(StoredDate(), ShortDateText(QDate::currentDate(), QLocale::system()));

    // The next run of the program passes.
    banner_ = std::make_unique<TtdBanner>();
    banner_->SetRxGifAnimator(animator_);
    banner_->SetWorkDir(workDir_);
    banner_->SetFileName(workDir_ + QStringLiteral("banner.tmp"));
    // The new object has no local site set, and needs none: the description is fresh and its
    // entries carry full addresses. Entry 1 comes up because the failed run did not move the
    // index.
    Step();
    VerifyShown(SiteBanners[1], hints_.value(SiteBanners[1].path));
}

void TestBannerManager::shortDatesReadBackInEveryLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("today");
    // A fixed day keeps the rows independent of the clock.
    const QDate today(2026, 5, 12);
    for (const char* name : {"C", "ru_RU", "en_US", "de_DE", "en_GB", "ja_JP"}) {
        QTest::addRow("%s, today", name) << QString::fromLatin1(name) << today << today;
        QTest::addRow("%s, 8 days before", name) << QString::fromLatin1(name) << today.addDays(-8) << today;
        // Some short forms write the year with two digits, so the reader needs today's date to
        // find the century: "99" read on 4 January 2000 has to mean 1999.
        QTest::addRow("%s, across the century", name)
            << QString::fromLatin1(name) << QDate(1999, 12, 28) << QDate(2000, 1, 4);
        QTest::addRow("%s, 29 February", name) << QString::fromLatin1(name) << QDate(2028, 2, 29) << QDate(2028, 3, 2);
    }
}

void TestBannerManager::shortDatesReadBackInEveryLocale()
{
    QFETCH(QString, locale);
    QFETCH(QDate, date);
    QFETCH(QDate, today);
    const QLocale form(locale);
    QCOMPARE(ShortTextToDate(ShortDateText(date, form), form, today), date);
    // Text that is no date must give an invalid QDate, not some day near today.
    QVERIFY(!ShortTextToDate(QStringLiteral("весной"), form, today).isValid());
}

void TestBannerManager::aCachedImageIsUsedWithoutAFetch()
{
    PlaceDescription(LocalBannerSite(LocalRoot).value(DescriptionPath));
    StoreIndex(0);
    // The site has since changed the image under the same name.
    WriteFile(workDir_ + QStringLiteral("shift234x60.gif"), MakeAnimatedGif({120, 40}, {120, 40}, 3));

    // Called directly instead of through Step, which would wait for a fetch and so hide that one
    // had been started.
    banner_->ShowNextBanner();
    QCOMPARE(banner_->Thread(), nullptr);
    QCOMPARE(server_->TotalRequests(), 0);
    // 120 x 40 is the size of the file placed in the work folder; the site's image would have
    // given 234 x 60.
    VerifyShown({SiteBanners[1].path, {120, 40}, SiteBanners[1].page}, hints_.value(SiteBanners[1].path));
}

void TestBannerManager::onlyBannersThatFitAreShown_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("shown");
    // One pixel over either limit is too much, while exactly 468 x 100 still fits.
    QTest::newRow("469 wide") << QSize(469, 60) << false;
    QTest::newRow("101 high") << QSize(88, 101) << false;
    QTest::newRow("468 x 100") << QSize(468, 100) << true;
}

void TestBannerManager::onlyBannersThatFitAreShown()
{
    QFETCH(QSize, size);
    QFETCH(bool, shown);
    PlaceDescription(LocalBannerSite(LocalRoot).value(DescriptionPath));
    // 2 + 1 wraps to 0, so the first step shows entry 0 and the second comes to entry 1, whose
    // image is replaced in between.
    StoreIndex(2);
    // A banner already on the screen.
    Step();
    VerifyShown(SiteBanners[0], hints_.value(SiteBanners[0].path));

    // The frames are only 20 x 20 on a screen of the tested size, so the check needs the size of
    // the GIF's logical screen and not that of a frame.
    server_->Put(SiteBanners[1].path, MakeAnimatedGif(size, {20, 20}, 2));
    Step();
    QCOMPARE(animator_->size(), size);
    QCOMPARE(banner_->Active(), false);
    // A banner that does not fit also takes the previous one off the screen, instead of leaving it
    // there with a page that no longer belongs to it.
    if (shown)
        VerifyShown({SiteBanners[1].path, size, SiteBanners[1].page}, hints_.value(SiteBanners[1].path));
    else
        VerifyNothingShown();
}

void TestBannerManager::entriesWithoutAFileNameShowNothing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("hint");
    const QString hint = QStringLiteral("http://www.example.org/#Подсказка");
    QTest::newRow("address ending in /") << LocalRoot + QStringLiteral("banner/|") + hint << hint;
    // Without a bar the whole entry, with the blanks round it removed, is the hint and no image
    // address is left.
    QTest::newRow("no bar") << QStringLiteral(" ") + LocalRoot + QStringLiteral("banner/x.gif ")
                            << LocalRoot + QStringLiteral("banner/x.gif");
    // This row and those below have names that are not used as files: ones that would lead out of
    // the work folder, hold a control character or match a file the program keeps itself. TEMP.INI
    // shows that the match ignores case.
    QTest::newRow("dot dot") << LocalRoot + QStringLiteral("banner/..|") + hint << hint;
    QTest::newRow("backslashes") << LocalRoot + QStringLiteral("banner/..\\..\\evil.gif|") + hint << hint;
    QTest::newRow("control character") << LocalRoot + QStringLiteral("banner/a\x01z.gif|") + hint << hint;
    QTest::newRow("the state file") << LocalRoot + QStringLiteral("banner/TEMP.INI|") + hint << hint;
    QTest::newRow("the results file") << LocalRoot + QStringLiteral("pelmora.ini|") + hint << hint;
    QTest::newRow("the temporary file") << LocalRoot + QStringLiteral("banner.tmp|") + hint << hint;
}

void TestBannerManager::entriesWithoutAFileNameShowNothing()
{
    QFETCH(QString, entry);
    QFETCH(QString, hint);
    // The tested entry comes second, and the stored 0 makes the step pick it.
    PlaceDescription(Description({Entry(QStringLiteral("tandrel88x31.gif"), QStringLiteral("x")), entry}));
    StoreIndex(0);
    const QStringList before = QDir(workDir_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    banner_->ShowNextBanner();
    // Such an entry is passed over without an error: the index has moved on to it, its hint is set
    // and the next step can follow.
    QCOMPARE(banner_->Active(), false);
    QCOMPARE(banner_->Thread(), nullptr);
    QCOMPARE(StoredIndex(), 1);
    QCOMPARE(banner_->RxGifHint(), hint);
    QCOMPARE(server_->TotalRequests(), 0);
    VerifyNothingShown();
    // Comparing the whole listing shows that no file was made, whatever its name might have been.
    QCOMPARE(QDir(workDir_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestBannerManager::theHintGivesTheTooltipAndThePage_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("opens");
    // Only the first '#' divides the hint, so the one in "#1" stays part of the text.
    QTest::newRow("page and text") << QStringLiteral("https://shop.example.org/a?b=1#Купите #1")
                                   << QStringLiteral("https://shop.example.org/a?b=1") << true;
    QTest::newRow("no #") << QStringLiteral("Просто текст") << QString() << false;
    // The page is still taken from the hint; it is the opening that is refused. A web address
    // opens, a file address or a plain path does not.
    QTest::newRow("a local file") << QStringLiteral("file:///etc/passwd#Файл") << QStringLiteral("file:///etc/passwd")
                                  << false;
    QTest::newRow("a program") << QStringLiteral("/usr/bin/xterm#Программа") << QStringLiteral("/usr/bin/xterm")
                               << false;
}

void TestBannerManager::theHintGivesTheTooltipAndThePage()
{
    QFETCH(QString, hint);
    QFETCH(QString, page);
    QFETCH(bool, opens);
    PlaceDescription(Description({Entry(QStringLiteral("tandrel88x31.gif"), hint)}));
    Step();
    TAvBannerFrm* window = banner_->BannerFrm();
    QVERIFY(window->isVisible());
    QCOMPARE(window->Banner->Hint(), hint);
    QCOMPARE(window->PageURL, page);

    // Two ways to the same page, the control in the banner window and the direct call, so an
    // allowed page is recorded twice.
    Click(window->Banner);
    banner_->AnimatorClick();
    const QList<QUrl> expected = opens ? QList<QUrl>{QUrl(page), QUrl(page)} : QList<QUrl>{};
    QCOMPARE(opened_, expected);
}

void TestBannerManager::theKindComesFromTheFirstDot_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shown");
    // What follows the first dot decides, and it only has to begin with "gif" in either case:
    // "gifx" passes, while "a.b.gif" is judged by "b.gif" and fails. Without a dot the whole name
    // is judged, so "gifs" passes.
    QTest::newRow("gif") << QStringLiteral("a.gif") << true;
    QTest::newRow("GIF") << QStringLiteral("A.GIF") << true;
    QTest::newRow("gifx") << QStringLiteral("a.gifx") << true;
    QTest::newRow("png") << QStringLiteral("a.png") << false;
    QTest::newRow("second dot") << QStringLiteral("a.b.gif") << false;
    QTest::newRow("no dot, starts with gif") << QStringLiteral("gifs") << true;
}

void TestBannerManager::theKindComesFromTheFirstDot()
{
    QFETCH(QString, name);
    QFETCH(bool, shown);
    PlaceDescription(Description({Entry(name, QStringLiteral("http://www.example.org/#Баннер"))}));
    server_->Put("/banner/" + name.toLatin1(), MakeAnimatedGif({60, 30}, {60, 30}, 2));
    Step();
    QCOMPARE(server_->TotalRequests(), 1);
    // The file is fetched and kept whatever its kind; the kind matters only when it is to be
    // shown.
    QVERIFY(QFile::exists(workDir_ + name));
    QCOMPARE(banner_->BannerFrm()->isVisible(), shown);
    // Another kind is not handled, and the banner work stops there.
    QCOMPARE(banner_->Active(), !shown);
}

void TestBannerManager::withoutBFormTheBannerShowsOnTheMainWindow()
{
    PlaceDescription(LocalBannerSite(LocalRoot).value(DescriptionPath));
    StoreIndex(0);
    Step();
    VerifyShown(SiteBanners[1], hints_.value(SiteBanners[1].path));

    // Takes effect with the next step, which hides the banner window and uses the control on the
    // main window instead.
    banner_->SetBForm(false);
    Step();
    QVERIFY(!banner_->BannerFrm()->isVisible());
    QVERIFY(animator_->isVisibleTo(mainWindow_.get()));
    // The control keeps its position and takes the size of the image, here 88 x 31.
    QCOMPARE(animator_->geometry(), QRect(QPoint(238, 77), SiteBanners[2].size));
    QCOMPARE(animator_->Hint(), hints_.value(SiteBanners[2].path));
    QVERIFY(animator_->cursor().shape() == Qt::PointingHandCursor);
    QCOMPARE(banner_->Active(), false);
    Click(animator_);
    QCOMPARE(opened_, QList<QUrl>{QUrl(SiteBanners[2].page)});
}

void TestBannerManager::aGifThatDoesNotLoadIsDroppedFromTheCache()
{
    PlaceDescription(LocalBannerSite(LocalRoot).value(DescriptionPath));
    StoreIndex(0);
    // The fetch itself succeeds, since the whole body arrives; only loading it as a GIF fails.
    server_->Put(SiteBanners[1].path, "<html>Sorry</html>");
    // Gives the control a hint that must be gone after the failed load.
    animator_->SetHint(QStringLiteral("before"));
    Step();
    QCOMPARE(banner_->Active(), false);
    // Without the removal every later turn of this entry would find the bad copy in the work
    // folder and not ask the server again.
    QVERIFY(!QFile::exists(workDir_ + QStringLiteral("shift234x60.gif")));
    QVERIFY(animator_->Empty());
    QCOMPARE(animator_->Hint(), QString());
    // Placed at the control's previous size: the 28 x 34 of its place on the main window.
    QVERIFY(banner_->BannerFrm()->isVisible());
    // 28 + 10 is 38, the same margin that VerifyShown counts with.
    QCOMPARE(banner_->BannerFrm()->size(), QSize(38, 34));
    QCOMPARE(banner_->BannerFrm()->PageURL, SiteBanners[1].page);

    // The next turn of that entry fetches it again.
    server_->Put(SiteBanners[1].path, LocalBannerSite(LocalRoot).value(SiteBanners[1].path));
    // The step above left the index at 1; going back to 0 brings the same entry up again.
    StoreIndex(0);
    Step();
    QCOMPARE(server_->Requests(SiteBanners[1].path), 2);
    VerifyShown(SiteBanners[1], hints_.value(SiteBanners[1].path));
}

void TestBannerManager::aFailedFetchStopsTheBannerWork()
{
    // Replaces the port set by init, so the connection is refused although the test's server is
    // running.
    TtdBannerThread::SetHttpPortForTests(ClosedPort());
    Step();
    // Staying active is what stops the work: the timer's check does nothing while a step counts as
    // running.
    QCOMPARE(banner_->Active(), true);
    QVERIFY(!QFile::exists(workDir_ + QStringLiteral("banner.ini")));
    VerifyNothingShown();
}

void TestBannerManager::aMissingHttpModuleIsAnErrorThatStopsTheBannerWork()
{
    const QTemporaryDir empty;
    // An empty folder as the only place to look makes the HTTP module impossible to find.
    SetModuleFoldersForTests({empty.path()});
    QString message;
    // Caught by hand because the text of the error is checked as well as its type.
    try {
        banner_->ShowNextBanner();
    } catch (const AppError& error) {
        message = error.message();
    }
    // Put back before the checks, since a failing one returns at once and would leave the empty
    // folder set for the tests that follow.
    SetModuleFoldersForTests({});
#ifdef Q_OS_WIN
    const QString file = QStringLiteral("pelmora_http.dll");
#else
    const QString file = QStringLiteral("pelmora_http.so");
#endif
    QCOMPARE(message, QStringLiteral("Не найдена часть игры, файл %1. Переустановите игру.").arg(file));
    QCOMPARE(banner_->Thread(), nullptr);
    QCOMPARE(banner_->Active(), true);
    // Leaves time for a request to reach the server, had one been started in spite of the error.
    QTest::qWait(50);
    QCOMPARE(server_->TotalRequests(), 0);
    VerifyNothingShown();
}

void TestBannerManager::anUnreadableDescriptionReachesTheErrorBox()
{
    ScriptedDialogs dialogs;
    // Two boxes are expected, each with its own answer: one for the copy of the fetched file that
    // fails, then one for the description that cannot be opened.
    dialogs.messageAnswers = {MsgResult::Ok, MsgResult::Ok};
    // The copy cannot replace a folder, so the description is never there.
    QVERIFY(QDir().mkpath(workDir_ + QStringLiteral("banner.ini")));
    Step();
    QTRY_COMPARE(dialogs.messages.size(), 2);
    QCOMPARE(dialogs.messages[0].text, QStringLiteral("Ошибка копирования файла ") + banner_->FileName());
    QCOMPARE(dialogs.messages[1].text, QStringLiteral("Cannot open file ") + workDir_ + QStringLiteral("banner.ini."));
    QCOMPARE(dialogs.messages[1].caption, QStringLiteral("Пельмора"));
    QCOMPARE(dialogs.messages[1].icon, MsgIcon::Error);
    QCOMPARE(banner_->Thread(), nullptr);
    QCOMPARE(banner_->Active(), true);
}

void TestBannerManager::destructionDuringASlowFetchDoesNotWait()
{
    // The parked request keeps the fetch busy for as long as the test needs it.
    server_->Hold(DescriptionPath);
    banner_->ShowNextBanner();
    QTRY_COMPARE(server_->Waiting(), 1);
    // A QPointer, because the fetch deletes itself later and the test has to notice when.
    const QPointer<TtdBannerThread> thread = banner_->Thread();
    QVERIFY(thread);
    banner_.reset();
    // Back at once: the fetch is still waiting for its answer.
    QVERIFY(thread);
    QCOMPARE(server_->Waiting(), 1);
    // It ends by itself and is released without calling back.
    QTRY_VERIFY(thread.isNull());
    // Comes only after the fetch has ended, so the late answer reaches nobody and no description
    // may appear in the work folder.
    server_->Release();
    QVERIFY(!QFile::exists(workDir_ + QStringLiteral("banner.ini")));
}

void TestBannerManager::theMainWindowDrivesTheBanner()
{
    ScriptedDialogs dialogs;
    // Must be stored before the window is built, which takes the site for its banner from this
    // setting.
    RegWriteString(QStringLiteral("Pelmora"), BannerSiteValue, LocalRoot);
    // The main window's banner works in the Windows folder, which outlives a test run. Files kept
    // there from an earlier one would make the expected requests disappear.
    QFile::remove(WindowsFolder() + QStringLiteral("banner.ini"));
    for (const SiteBanner& banner : SiteBanners)
        QFile::remove(WindowsFolder() + QString::fromLatin1(banner.path.mid(8)));

    TForm1 form;
    // Nothing of the banner runs before the window's first frame.
    form.Timer1Timer();
    QVERIFY(!form.tdBanner1->Active());
    QCOMPARE(form.Timer1->interval(), 7000);
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(form.RxGIFAnimator1->parentWidget(), form.centralWidget());
    QCOMPARE(form.RxGIFAnimator1->geometry(), QRect(238, 77, 28, 34));
    QVERIFY(!form.RxGIFAnimator1->isVisibleTo(&form));
    QCOMPARE(form.RxGIFAnimator1->cursor().shape(), Qt::PointingHandCursor);
    TtdBanner& banner = *form.tdBanner1;
    QCOMPARE(banner.RxGifAnimator(), form.RxGIFAnimator1);
    QCOMPARE(banner.BForm(), true);
    QCOMPARE(banner.WorkDir(), WindowsFolder());
    QCOMPARE(banner.FileName(), WindowsFolder() + QStringLiteral("banner.tmp"));
    QCOMPARE(banner.WebSite(), LocalRoot);

    // Becoming the active window runs the check: the description comes first.
    form.Timer1->stop();
    // Held before the window is shown, so the step for the first image cannot finish before the
    // test has looked at it. That step is for entry 1, as no index is stored.
    server_->Hold(SiteBanners[1].path);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(server_->Requests(DescriptionPath), 1);
    QTRY_VERIFY(!banner.Active());
    QVERIFY(!banner.BannerFrm()->isVisible());

    // Then the timer moves on; a check while a step runs does nothing.
    form.Timer1->setInterval(20);
    form.Timer1->start();
    QTRY_COMPARE(server_->Waiting(), 1);
    // Stopped as soon as the image request is parked, which leaves the direct call below as the
    // check to be observed.
    form.Timer1->stop();
    QVERIFY(banner.Active());
    form.Timer1Timer();
    QCOMPARE(server_->Requests(SiteBanners[1].path), 1);
    // The description and the held image; the extra check has added no request.
    QCOMPARE(server_->TotalRequests(), 2);
    server_->Release();
    QTRY_VERIFY(banner.BannerFrm()->isVisible());
    QCOMPARE(banner.BannerFrm()->size(), SiteBanners[1].size + QSize(10, 0));
    // The whole course must pass without a message box, so no error was swallowed by the scripted
    // dialogs.
    QCOMPARE(dialogs.messages.size(), 0);
}

// Written out instead of using a QTEST macro, because the tests need the program's own application
// class. It has to exist before init creates the first widget.
int main(int argc, char* argv[])
{
    PelmoraApplication app(argc, argv);
    TestBannerManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_banner_manager.moc"
