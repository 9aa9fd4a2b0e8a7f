/*
 * Shows the model's failure report, or hides the panel when there is none. failureChanged goes
 * through m_throttle to rebuild(), which fills the panel and queues bringIntoView() to scroll the
 * surrounding area to it. m_revealing links these steps: rebuild() sets it, bringIntoView() obeys
 * it and stopRevealing() clears it.
 */
#include "ui/FailureView.h"

#include "core/AppModel.h"
#include "ui/ContinuousRoundedRect.h"
#include "ui/LineListView.h"
#include "ui/SystemColor.h"
#include "ui/TextStyle.h"
#include "ui/WrappingLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int boxHeight = 140;
constexpr qreal cornerRadius = 10;

} // namespace

FailureView::FailureView(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_summary(new WrappingLabel(this))
    , m_box(new LineListView(this))
    , m_throttle([this] { rebuild(); })
{
    TextStyle::apply(m_summary, TextStyle::Style::callout);
    m_summary->setAccessibleName(tr("Why the game ended"));
    m_box->setFixedHeight(boxHeight);
    m_box->setAccessibleName(tr("The game's last lines"));
    auto* copy = new QPushButton(tr("Copy"), this);
    copy->setAccessibleName(tr("Copy the failure report"));
    // Return and Enter press it, as Space does; the style marks the button they press, which shows the focus.
    copy->setAutoDefault(true);
    connect(copy, &QPushButton::clicked, this, [this] { m_model.copyFailure(); });
    m_compatibility = new QPushButton(tr("Play with compatibility graphics"), this);
    m_compatibility->setAccessibleName(m_compatibility->text());
    m_compatibility->setAutoDefault(true);
    connect(m_compatibility, &QPushButton::clicked, this, [this] { m_model.playWithCompatibilityGraphics(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(m_compatibility);
    buttons->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    column->addWidget(m_summary);
    column->addWidget(m_box);
    column->addLayout(buttons);

    connect(&m_model, &AppModel::failureChanged, &m_throttle, &FrameThrottle::request);
    // Called directly, past the throttle, so the panel starts out filled or hidden. It has to
    // follow the making of m_compatibility, which rebuild() uses.
    rebuild();
}

void FailureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor outline = SystemColor::red();
    outline.setAlphaF(0.5f);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel in, so the one-pixel line falls on whole pixels.
    painter.drawPath(ContinuousRoundedRect::path(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius));
}

void FailureView::rebuild()
{
    const std::optional<FailureReport> report = m_model.failure();
    setVisible(report.has_value());
    // Ends a reveal still under way: if the report is gone, a bringIntoView() already queued finds
    // this false and does nothing.
    m_revealing = false;
    if (!report)
        return;
    m_summary->setText(report->summary);
    m_compatibility->setVisible(m_model.offersCompatibilityGraphics());
    m_box->showLines(report->lines, report->lines.size());
    // The last lines tell what went wrong.
    m_box->scrollToEnd();
    // Once laid out, the window scrolls as far as it takes to show the whole panel, and again as the window's content
    // settles around it, until the user scrolls.
    m_revealing = true;
    // Queued, so it runs from the event loop after this method has returned, not while the panel
    // is still being filled.
    QMetaObject::invokeMethod(this, &FailureView::bringIntoView, Qt::QueuedConnection);
}

// Searched for at each use, not stored: ContentView makes this panel before it puts the column
// into a scroll area. Starts at the parent and goes up; null when no scroll area is found.
QScrollArea* FailureView::windowScroller() const
{
    for (QWidget* above = parentWidget(); above; above = above->parentWidget())
        if (auto* scroller = qobject_cast<QScrollArea*>(above))
            return scroller;
    return nullptr;
}

void FailureView::bringIntoView()
{
    QScrollArea* scroller = windowScroller();
    if (!m_revealing || !scroller)
        return;
    scroller->ensureWidgetVisible(this, 0, 0);
    QScrollBar* bar = scroller->verticalScrollBar();
    // This method runs again at every range change, so without UniqueConnection the connections
    // would pile up. They stay after the reveal ends, when m_revealing makes further calls return
    // early.
    connect(bar, &QAbstractSlider::rangeChanged, this, &FailureView::bringIntoView, Qt::UniqueConnection);
    // actionTriggered comes from the user's scrolling, not from setValue(), so the scrolling done
    // by ensureWidgetVisible() does not end the reveal.
    connect(bar, &QAbstractSlider::actionTriggered, this, &FailureView::stopRevealing, Qt::UniqueConnection);
}

void FailureView::stopRevealing()
{
    m_revealing = false;
}
