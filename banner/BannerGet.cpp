#include "banner/BannerGet.h"

#include "banner/BannerThread.h"
#include "banner/BannerWindowPlacement.h"
#include "banner/GifAnimator.h"
#include "banner/ShortDate.h"
#include "banner/ubannerfrm.h"
#include "platform/AppError.h"
#include "platform/ErrorBox.h"
#include "platform/store/DataFolders.h"
#include "util/Cp1251.h"
#include "util/IniFiles.h"
#include "util/ShellUtils.h"
#include "util/TextUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <exception>

namespace {

const QString StateFile = QStringLiteral("temp.ini");
const QByteArray StateSection = QByteArrayLiteral("banner");
const QByteArray DateKey = ToCp1251(QStringLiteral("дата"));
const QByteArray IndexKey = ToCp1251(QStringLiteral("номер"));
const QByteArray DescriptionSection = QByteArrayLiteral("banner");
// The description file is fetched again when the last call lies further back.
constexpr qint64 RefreshAfterDays = 7;

QString BuiltInBannerSite()
{
    QString root = QStringLiteral(PELMORA_BANNER_SITE);
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

bool FileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

// The cache file's name comes from a downloaded file: it may only name a file
// inside the work folder.
bool IsPlainFileName(const QString& name)
{
    if (TrimBlanksAndControls(name).isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c < QChar(u' ') || c == QChar(0x7F))
            return false;
    return true;
}

// Nor may it name one of the files that the game itself keeps in the work folder:
// a download must never replace the description, the state file or the results.
bool IsOwnFile(const QString& name, const QString& iniFile, const QString& temporaryFile)
{
    const QStringList own
        = {iniFile, QFileInfo(temporaryFile).fileName(), QStringLiteral("temp.ini"), QStringLiteral("pelmora.ini")};
    return own.contains(name, Qt::CaseInsensitive);
}

// The page address comes from a downloaded file: only a web page may be opened,
// never a local program or file.
bool IsWebPage(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// The page of a hint field: the text before its first "#", none without one.
QString PageOf(const QString& hint)
{
    const qsizetype hash = hint.indexOf(QLatin1Char('#'));
    return hash < 0 ? QString() : hint.left(hash);
}

// The three characters after the first "." of a file name, upper-cased; a name
// without "." gives its first three.
QString FileKind(const QString& name)
{
    return name.mid(name.indexOf(QLatin1Char('.')) + 1, 3).toUpper();
}

#ifdef PELMORA_TEST_HOOKS
// A test build lets a real-window test send the fetches to a loopback port of
// its own; the game itself always reaches the banner site on port 80.
void ApplyTestHttpPort()
{
    static const bool applied = [] {
        bool ok = false;
        const int port = qEnvironmentVariableIntValue("PELMORA_TEST_HTTP_PORT", &ok);
        if (ok && port > 0 && port <= 0xFFFF)
            TtdBannerThread::SetHttpPortForTests(quint16(port));
        return true;
    }();
    Q_UNUSED(applied);
}
#endif

} // namespace

TtdBanner::TtdBanner(QObject* owner) : QObject(owner)
{
#ifdef PELMORA_TEST_HOOKS
    ApplyTestHttpPort();
#endif
    iniFile_ = QStringLiteral("banner.ini");
    webSite_ = BuiltInBannerSite();
    imageURL_ = webSite_ + QStringLiteral("banner/td88x31x2.gif");
    workDir_ = WindowsFolder();
    fileName_ = workDir_ + QStringLiteral("banner.tmp");
    bannerFrm_ = std::make_unique<TAvBannerFrm>();
    bannerFrm_->PageURL = webSite_;
}

TtdBanner::~TtdBanner()
{
    StopDownload();
    if (thread_)
        thread_->Detach();
}

void TtdBanner::SetRxGifAnimator(TGifAnimator* control)
{
    if (rxGifAnimator_)
        disconnect(animatorClick_);
    rxGifAnimator_ = control;
    if (!control)
        return;
    // Not transparent: the control paints its own background.
    control->setAutoFillBackground(true);
    control->setCursor(Qt::PointingHandCursor);
    animatorClick_ = connect(control, &TGifAnimator::clicked, this, &TtdBanner::AnimatorClick);
    control->hide();
}

QString TtdBanner::UrlFileName(const QString& address)
{
    return address.mid(address.lastIndexOf(QLatin1Char('/')) + 1);
}

void TtdBanner::ShowNextBanner()
{
    // Busy before anything can fail: a step that fails stays failed, rather
    // than failing again at every check.
    active_ = true;
    const QString description = workDir_ + iniFile_;
    if (linksStr_.isEmpty() && FileExists(description))
        ReadTextSection(description, DescriptionSection, linksStr_);

    const QLocale locale = QLocale::system();
    const QDate today = QDate::currentDate();
    const QString todayText = ShortDateText(today, locale);
    const QString storedText = FromCp1251(IniReadString(StateFile, StateSection, DateKey, ToCp1251(todayText)));
    // Rewritten before the comparison: it always records the latest call, so a
    // date that does not read fails only once.
    IniWriteString(StateFile, StateSection, DateKey, ToCp1251(todayText));

    bool refresh = !FileExists(description);
    if (!refresh) {
        const QDate stored = ShortTextToDate(storedText, locale, today);
        if (!stored.isValid())
            throw AppError(QCoreApplication::translate("BannerGet", "'%1' is not a valid date").arg(storedText));
        refresh = stored.daysTo(today) > RefreshAfterDays;
    }
    if (refresh) {
        imageURL_ = webSite_ + iniFile_;
        currentFile_ = iniFile_;
        StartDownload();
        return;
    }

    int n = IniReadInteger(StateFile, StateSection, IndexKey, 0) + 1;
    if (n > linksStr_.size() - 1)
        n = 0;
    IniWriteInteger(StateFile, StateSection, IndexKey, n);

    if (n < 0 || n >= linksStr_.size())
        throw AppError(QCoreApplication::translate("BannerGet", "List index out of bounds (%1)").arg(n));
    const QString entry = FromCp1251(linksStr_[n]);
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    imageURL_ = bar < 0 ? QString() : TrimBlanksAndControls(entry.left(bar));
    rxGifHint_ = TrimBlanksAndControls(bar < 0 ? entry : entry.mid(bar + 1));

    currentFile_ = UrlFileName(imageURL_);
    if (!IsPlainFileName(currentFile_) || IsOwnFile(currentFile_, iniFile_, fileName_)) {
        active_ = false;
        return;
    }
    if (FileExists(workDir_ + currentFile_))
        ApplyFile(false);
    else
        StartDownload();
}

void TtdBanner::StartDownload()
{
    if (thread_)
        return;
    // A fresh data folder: the fetch and the copy need it to be there.
    QDir().mkpath(QFileInfo(fileName_).absolutePath());
    QDir().mkpath(workDir_);
    auto* thread = new TtdBannerThread(imageURL_, fileName_, true);
    thread->SetOnTerminate(this, [this](TtdBannerThread& sender) { DownloadDone(sender); });
    thread_ = thread;
    thread->Start();
}

void TtdBanner::StopDownload()
{
    if (!thread_)
        return;
    thread_->Terminate();
    thread_->SetSucceeded(false);
}

void TtdBanner::DownloadDone(TtdBannerThread& sender)
{
    thread_ = nullptr;
    try {
        if (sender.Succeeded()) {
            if (sender.ToFile())
                ApplyFile(true);
            else
                active_ = false;
        }
    } catch (...) {
        // Never into the fetch thread's hand-over: shown here like any other.
        ShowErrorOf(std::current_exception());
    }
}

void TtdBanner::ApplyFile(bool FromDownload)
{
    const QString kind = FileKind(currentFile_);
    const QString cacheFile = workDir_ + currentFile_;
    if (FromDownload)
        CopyFileWithMessage(fileName_, cacheFile);

    if (kind == u"GIF") {
        TGifAnimator* animator = rxGifAnimator_;
        if (!animator)
            return;
        animator->SetAutoSize(true);
        animator->SetAnimate(false);
        try {
            animator->LoadFromFile(cacheFile);
            animator->SetHint(rxGifHint_);
            animator->SetAnimate(true);
            animator->repaint();
            active_ = false;
        } catch (const std::exception&) {
            // A broken image is dropped from the cache, so that the next turn of
            // this entry fetches it again.
            animator->Clear();
            QFile::remove(cacheFile);
            animator->SetHint(QString());
            active_ = false;
        }
        PlaceBanner();
    } else if (kind == u"INI") {
        // Added behind the entries already held, without clearing them.
        ReadTextSection(workDir_ + iniFile_, DescriptionSection, linksStr_);
        active_ = false;
    }
}

void TtdBanner::PlaceBanner()
{
    TGifAnimator* animator = rxGifAnimator_;
    if (!animator)
        return;
    if (animator->width() > maxBannerWidth_ || animator->height() > maxBannerHeight_) {
        bannerFrm_->hide();
        animator->hide();
        return;
    }
    if (bForm_) {
        TGifAnimator* banner = bannerFrm_->Banner;
        banner->Assign(*animator);
        bannerFrm_->resize(animator->width() + DraggerWidth, animator->height());
        banner->SetHint(rxGifHint_);
        bannerFrm_->PageURL = PageOf(rxGifHint_);
        bannerFrm_->repaint();
        animator->hide();
        if (!bannerFrm_->isVisible())
            bannerFrm_->Show();
    } else {
        bannerFrm_->hide();
        animator->show();
    }
}

void TtdBanner::AnimatorClick()
{
    const QString page = PageOf(rxGifHint_);
    if (IsWebPage(page))
        OpenDocument(page);
}
