#pragma once

#include <QPushButton>

// A large button filled with the desktop's accent colour, for the window's one main action. Its label, an icon
// followed by the text, is centred in a body of the given size; a ring around the body shows the keyboard focus.
class ProminentButton : public QPushButton
{
    Q_OBJECT
public:
    // The width of the focus ring, outside the body.
    static constexpr int ringWidth = 3;

    ProminentButton(const QString& text, QSize body, QWidget* parent = nullptr);

    QRect bodyRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fillColor() const;
};
