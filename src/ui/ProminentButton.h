#pragma once

#include <QPushButton>

// A large button filled with the desktop's accent colour, for the window's one main action. Its label, an icon
// followed by the text, is centred in a body of the given size and reads on it at 4.5:1; a ring around the body, a
// pixel apart from it, shows the keyboard focus.
class ProminentButton : public QPushButton
{
    Q_OBJECT
public:
    // The room for the focus ring, outside the body.
    static constexpr int ringWidth = 3;

    ProminentButton(const QString& text, QSize body, QWidget* parent = nullptr);

    QRect bodyRect() const;
    // The accent made deep (or light) enough for the label, shaded for hover and press; faded while disabled.
    QColor fillColor() const;
    QColor labelColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
