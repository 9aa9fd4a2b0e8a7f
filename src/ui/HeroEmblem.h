#pragma once

#include <QImage>
#include <QWidget>

// The banner's crossed flags in white, with a soft dark shadow all round, so they stand out on every part of the
// gradient.
class HeroEmblem : public QWidget
{
    Q_OBJECT
public:
    // The flags as a glyph of size 64 stands: a little wider than high.
    static constexpr QSize flagsSize { 80, 64 };

    explicit HeroEmblem(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPainterPath flags() const;
    const QImage& shadow();

    // Made once for each pixel ratio the emblem is painted at. A graphics effect would render the emblem and blur it
    // again at every paint, and first send every widget in the window, hidden ones too, the resize it has pending:
    // some 3 ms of the first frame.
    QImage m_shadow;
};
