/*
 * Keeps one label per control below a fixed heading and paints the panel behind them. infoChanged
 * leads to showControls(), which replaces the labels with new ones from the model's current list,
 * and lines() reads the texts back from those labels.
 */
#include "ui/ControlsBox.h"

#include "core/AppModel.h"
#include "ui/ContinuousRoundedRect.h"
#include "ui/TextStyle.h"
#include "ui/WrappingLabel.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using TextStyle::Style;

ControlsBox::ControlsBox(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_column(new QVBoxLayout(this))
{
    setObjectName("controlsBox");
    m_column->setContentsMargins(12, 12, 12, 12);
    m_column->setSpacing(4);
    auto* heading = new QLabel(tr("Controls"), this);
    TextStyle::apply(heading, Style::headline);
    m_column->addWidget(heading);
    connect(&m_model, &AppModel::infoChanged, this, &ControlsBox::showControls);
    showControls();
}

QStringList ControlsBox::lines() const
{
    QStringList texts;
    for (const QLabel* line : m_lines)
        texts.append(line->text());
    return texts;
}

void ControlsBox::showControls()
{
    // A deleted label leaves its parent and the layout by itself; m_lines must be emptied too, or
    // lines() would read dead pointers.
    qDeleteAll(m_lines);
    m_lines.clear();
    const QStringList controls = m_model.info().controls;
    const auto addLine = [this](const QString& text) {
        auto* line = new WrappingLabel(text, this);
        line->setTextFormat(Qt::PlainText);
        TextStyle::apply(line, Style::callout);
        m_column->addWidget(line);
        m_lines.append(line);
        return line;
    };
    for (const QString& control : controls)
        addLine(QStringLiteral("\u2022 ") + control);
    // This hint also goes into m_lines, so lines() then returns one text, not an empty list.
    if (controls.isEmpty())
        TextStyle::makeSecondary(addLine(tr("The README does not list controls: see README.")));
}

void ControlsBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = TextStyle::secondaryColor(palette());
    // Scales the colour's own alpha instead of replacing it: 0.6 becomes 0.06.
    tint.setAlphaF(tint.alphaF() * 0.1f);
    painter.fillPath(ContinuousRoundedRect::path(QRectF(rect()), cornerRadius), tint);
}
