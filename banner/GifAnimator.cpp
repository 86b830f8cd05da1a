/*
 * Checks a GIF, keeps its bytes in memory and plays them in a label through QMovie. Loading and
 * copying both end in SetImage, which replaces the old movie and then applies the size and
 * animation settings. Those settings outlive the image, so they may be set before or after
 * loading.
 */
#include "banner/GifAnimator.h"

#include "platform/AppError.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QMovie>
#include <QTextDocument>
#include <QtEndian>

#include <optional>

namespace {

// The logical screen of a GIF, from its header: the size every frame is drawn in.
std::optional<QSize> GifLogicalScreen(const QByteArray& gif)
{
    // Six signature bytes, then width and height in two little-endian bytes each, hence ten: D4 01
    // reads as 468.
    if (gif.size() < 10 || !(gif.startsWith("GIF87a") || gif.startsWith("GIF89a")))
        return std::nullopt;
    const int width = qFromLittleEndian<quint16>(gif.constData() + 6);
    const int height = qFromLittleEndian<quint16>(gif.constData() + 8);
    if (width == 0 || height == 0)
        return std::nullopt;
    return QSize(width, height);
}

bool FirstFrameDecodes(const QByteArray& gif)
{
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    return !reader.read().isNull();
}

} // namespace

TGifAnimator::TGifAnimator(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

TGifAnimator::~TGifAnimator() = default;

void TGifAnimator::SetAutoSize(bool value)
{
    autoSize_ = value;
    if (autoSize_ && !Empty())
        resize(logicalScreen_);
}

void TGifAnimator::SetAnimate(bool value)
{
    animate_ = value;
    ApplyAnimate();
}

void TGifAnimator::SetHint(const QString& hint)
{
    hint_ = hint;
    // Escaped, so that characters such as < appear literally in the tooltip.
    setToolTip(hint.isEmpty() ? QString() : Qt::convertFromPlainText(hint, Qt::WhiteSpaceNoWrap));
}

void TGifAnimator::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QCoreApplication::translate("GifAnimator", "Не удаётся открыть файл %1").arg(fileName));
    const QByteArray gif = file.readAll();
    const std::optional<QSize> screen = GifLogicalScreen(gif);
    // Both checks come before SetImage, so a failed load throws with the previous image intact.
    if (!screen || !FirstFrameDecodes(gif))
        throw AppError(QCoreApplication::translate("GifAnimator", "Файл %1 не является рисунком GIF").arg(fileName));
    SetImage(gif, *screen);
}

void TGifAnimator::Assign(const TGifAnimator& source)
{
    if (source.Empty())
        Clear();
    else
        SetImage(source.gif_, source.logicalScreen_);
}

void TGifAnimator::Clear()
{
    // The order matters: the label lets go of the movie, then the movie goes before the buffer it
    // reads, and the buffer before gif_.
    setMovie(nullptr);
    QLabel::clear();
    delete movie_;
    movie_ = nullptr;
    delete buffer_;
    buffer_ = nullptr;
    gif_.clear();
    logicalScreen_ = QSize();
}

void TGifAnimator::SetImage(QByteArray gif, QSize logicalScreen)
{
    // Clear empties gif_, so the bytes arrive by value; otherwise assigning the widget to itself
    // would lose them.
    Clear();
    gif_ = std::move(gif);
    logicalScreen_ = logicalScreen;
    buffer_ = new QBuffer(&gif_, this);
    buffer_->open(QIODevice::ReadOnly);
    movie_ = new QMovie(buffer_, "gif", this);
    // Decodes the first frame, so that an image with animation off still shows.
    movie_->jumpToFrame(0);
    setMovie(movie_);
    if (autoSize_)
        resize(logicalScreen_);
    ApplyAnimate();
}

void TGifAnimator::ApplyAnimate()
{
    if (!movie_)
        return;
    if (animate_)
        movie_->start();
    else
        movie_->stop();
}

void TGifAnimator::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TGifAnimator::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the widget, or with another button, cancels the click.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}
