#pragma once

#include <QWidget>

class HeroEmblem;

// The banner at the top of the window: a band with a sunset gradient and the game's crossed flags. It has no text.
class HeroView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int bandHeight = 130;
    static constexpr qreal cornerRadius = 14;

    explicit HeroView(QWidget* parent = nullptr);

    // The three colours of the gradient, from the top-left corner to the bottom-right one.
    static QList<QColor> gradientColors();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    HeroEmblem* m_emblem;
};
