#pragma once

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
};
