#pragma once

#include <QByteArray>
#include <QLabel>
#include <QSize>

class QBuffer;
class QMovie;

// A control that plays an animated GIF. With AutoSize it takes the size of the
// GIF's logical screen whenever it gets an image; an empty image leaves its size
// as it was. A left click emits clicked().
class TGifAnimator : public QLabel {
    Q_OBJECT

public:
    explicit TGifAnimator(QWidget* parent = nullptr);
    ~TGifAnimator() override;

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Animate() const { return animate_; }
    void SetAnimate(bool value);

    // Throws AppError when the file cannot be read or is not a GIF that decodes;
    // the image is then left as it was.
    void LoadFromFile(const QString& fileName);
    // Takes over a copy of another control's image (an empty one clears).
    void Assign(const TGifAnimator& source);
    void Clear();

    // The tooltip. It comes from a downloaded file, so it is always shown as
    // plain text, never interpreted as markup.
    const QString& Hint() const { return hint_; }
    void SetHint(const QString& hint);

    bool Empty() const { return gif_.isEmpty(); }
    QSize LogicalScreenSize() const { return logicalScreen_; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetImage(QByteArray gif, QSize logicalScreen);
    void ApplyAnimate();

    bool autoSize_ = true;
    bool animate_ = true;
    bool pressed_ = false;
    QString hint_;
    QByteArray gif_;
    QSize logicalScreen_;
    QBuffer* buffer_ = nullptr;
    QMovie* movie_ = nullptr;
};
