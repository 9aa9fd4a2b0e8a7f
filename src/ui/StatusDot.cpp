/*
 * Paints a filled circle in one colour and maps an application state to that colour. The mapping
 * is static and doesn't touch the widget: the caller passes its result to setColor, which
 * schedules the repaint.
 */
#include "ui/StatusDot.h"

#include "ui/SystemColor.h"

#include <QPainter>

StatusDot::StatusDot(QWidget* parent)
    : QWidget(parent)
    , m_color(SystemColor::gray())
{
    setFixedSize(diameter, diameter);
}

QColor StatusDot::colorFor(const AppState& state)
{
    // There is no default case, so a compiler can warn when a new kind is left out; the return
    // after the switch covers a value outside the enum.
    switch (state.kind) {
    case AppState::Kind::notDownloaded:
        return SystemColor::gray();
    case AppState::Kind::ready:
    case AppState::Kind::playing:
        return SystemColor::green();
    case AppState::Kind::needs:
        return SystemColor::red();
    case AppState::Kind::downloading:
    case AppState::Kind::settingUp:
    case AppState::Kind::starting:
        return SystemColor::orange();
    }
    return SystemColor::gray();
}

void StatusDot::setColor(const QColor& color)
{
    // Setting the same colour again costs no repaint, so callers may do it on every model change.
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void StatusDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(QRectF(rect()));
}
