#pragma once

#include "banner/GifAnimator.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class TAvBannerFrm;
class TtdBannerThread;

// The advertising banner. It keeps the entries of the banner site's description
// file, moves to the next one on every ShowNextBanner, fetches each banner's GIF
// once into WorkDir and shows it in the floating banner window (or, with BForm
// false, in RxGifAnimator on the main window). A click opens the banner's page.
//
// Its state between calls and runs lives in "temp.ini" (section "banner"): "дата",
// the day of the latest call in the player's short date form, and "номер", the
// entry used last. Everything runs on the main thread; only the body of a fetch
// runs in its worker.
//
// Active is true from the start of a banner step until its result has been
// applied, and stays true after a step that failed: the owner calls
// ShowNextBanner only while it is false, so a failed fetch, an image of another
// kind than GIF, or an error raised by ShowNextBanner stops the banner work
// until the next start of the program.
class TtdBanner : public QObject {
    Q_OBJECT

public:
    static constexpr int DefaultMaxBannerWidth = 468;
    static constexpr int DefaultMaxBannerHeight = 100;

    explicit TtdBanner(QObject* owner = nullptr);
    // Stops a running fetch and lets it end without calling back.
    ~TtdBanner() override;

    // The control that loads every banner image and shows it when BForm is false.
    TGifAnimator* RxGifAnimator() const { return rxGifAnimator_; }
    void SetRxGifAnimator(TGifAnimator* control);

    bool BForm() const { return bForm_; }
    void SetBForm(bool value) { bForm_ = value; }
    // The folder of the description file and the cached images, with its
    // trailing separator.
    const QString& WorkDir() const { return workDir_; }
    void SetWorkDir(const QString& value) { workDir_ = value; }
    const QString& IniFile() const { return iniFile_; }
    void SetIniFile(const QString& value) { iniFile_ = value; }
    // The hint field of the current banner: its page, "#", a text.
    const QString& RxGifHint() const { return rxGifHint_; }
    void SetRxGifHint(const QString& value) { rxGifHint_ = value; }
    // The root address of the banner site, ending with "/".
    const QString& WebSite() const { return webSite_; }
    void SetWebSite(const QString& value) { webSite_ = value; }
    // The address of the next fetch.
    const QString& ImageURL() const { return imageURL_; }
    void SetImageURL(const QString& value) { imageURL_ = value; }
    // The temporary file that receives every fetch.
    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& value) { fileName_ = value; }
    bool Active() const { return active_; }
    // The description file's entries, as its code page 1251 bytes.
    const QList<QByteArray>& LinksStr() const { return linksStr_; }
    int MaxBannerWidth() const { return maxBannerWidth_; }
    void SetMaxBannerWidth(int value) { maxBannerWidth_ = value; }
    int MaxBannerHeight() const { return maxBannerHeight_; }
    void SetMaxBannerHeight(int value) { maxBannerHeight_ = value; }

    TAvBannerFrm* BannerFrm() const { return bannerFrm_.get(); }
    // The running fetch, or none.
    TtdBannerThread* Thread() const { return thread_; }
    // The file, without folder, of the image or description being handled.
    const QString& CurrentFile() const { return currentFile_; }

    // One banner step: the next entry's image from the cache or a fetch of it,
    // or a fetch of the description file when it is missing or more than seven
    // days old. Throws AppError (Active then stays true).
    void ShowNextBanner();
    void StartDownload();
    void StopDownload();
    // Handles the file CurrentFile names in WorkDir: a GIF is shown, the
    // description's entries are added to LinksStr. FromDownload: copy the fetched
    // file there first. Throws AppError when the description cannot be read.
    void ApplyFile(bool FromDownload);
    void PlaceBanner();
    void AnimatorClick();

    // The cache file name of an image address: the text after its last "/".
    static QString UrlFileName(const QString& address);

private:
    void DownloadDone(TtdBannerThread& sender);

    QPointer<TGifAnimator> rxGifAnimator_;
    QMetaObject::Connection animatorClick_;
    bool bForm_ = true;
    QString workDir_;
    QString iniFile_;
    QString rxGifHint_;
    QString webSite_;
    QString imageURL_;
    QString fileName_;
    bool active_ = false;
    QList<QByteArray> linksStr_;
    int maxBannerWidth_ = DefaultMaxBannerWidth;
    int maxBannerHeight_ = DefaultMaxBannerHeight;

    std::unique_ptr<TAvBannerFrm> bannerFrm_;
    TtdBannerThread* thread_ = nullptr;
    QString currentFile_;
};
