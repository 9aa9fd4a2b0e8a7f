#pragma once

#include "core/AppState.h"

#include <QColor>
#include <QWidget>

// The small filled circle before the status label, coloured by the state: gray, green, red or orange.
class StatusDot : public QWidget
{
    Q_OBJECT
public:
    static constexpr int diameter = 10;

    explicit StatusDot(QWidget* parent = nullptr);

    static QColor colorFor(const AppState& state);
    void setColor(const QColor& color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};
