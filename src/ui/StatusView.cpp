/*
 * Shows the model's state as a column of widgets that are all created once and then filled, shown
 * or hidden. Each of the four model signals leads to showModel, which reads everything afresh from
 * the model, so the order in which the signals arrive doesn't matter. The one thing that flows
 * back is the Cancel click, connected straight to the model. The bar, the detail line and the
 * Cancel button are children of m_progressGroup, which therefore has to stay declared before them
 * in the class.
 */
#include "ui/StatusView.h"

#include "core/AppModel.h"
#include "ui/StatusDot.h"
#include "ui/StatusLabel.h"
#include "ui/SystemColor.h"
#include "ui/TextStyle.h"
#include "ui/WrappingLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using Kind = AppState::Kind;
using TextStyle::Style;

namespace {

// Steps of the determinate bar: fine enough for a pixel on any screen.
constexpr int barSteps = 1000;

// Returns the label it was given, so that the constructor's initialiser list can create and style
// a line in one expression.
QLabel* centred(QLabel* line, const char* name, Style style)
{
    line->setObjectName(name);
    line->setAlignment(Qt::AlignHCenter);
    // The default, AutoText, would render a text that looks like HTML as markup; the model's texts
    // are shown as they are.
    line->setTextFormat(Qt::PlainText);
    TextStyle::apply(line, style);
    return line;
}

} // namespace

// The step, the download's detail (longer in most languages than in English) and what went wrong can run long: they
// wrap.
StatusView::StatusView(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_dot(new StatusDot(this))
    , m_label(new QLabel(this))
    , m_step(centred(new WrappingLabel(this), "stepLine", Style::callout))
    , m_progressGroup(new QWidget(this))
    , m_bar(new QProgressBar(m_progressGroup))
    , m_detail(centred(new WrappingLabel(m_progressGroup), "detailLine", Style::body))
    , m_cancel(new QPushButton(tr("Cancel"), m_progressGroup))
    , m_needs(centred(new WrappingLabel(this), "needsMessage", Style::callout))
    , m_playing(centred(new QLabel(this), "playingLine", Style::callout))
{
    m_dot->setObjectName("statusDot");
    m_label->setObjectName("statusLabel");
    TextStyle::apply(m_label, Style::headline);
    m_bar->setObjectName("progressBar");
    m_bar->setAccessibleName(tr("Progress"));
    m_bar->setTextVisible(false);
    TextStyle::makeSecondary(m_detail);
    m_cancel->setObjectName("cancelButton");
    m_cancel->setAccessibleName(tr("Cancel"));
    // Return and Enter press it, as Space does.
    m_cancel->setAutoDefault(true);
    // The error colour is worked out from the label's palette at this moment and then stored in
    // it; it isn't computed again later.
    TextStyle::setTextColor(m_needs, SystemColor::errorText(m_needs->palette()));
    m_playing->setText(tr("The game is open in its own window."));
    TextStyle::makeSecondary(m_playing);

    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(8);
    statusRow->addStretch();
    statusRow->addWidget(m_dot);
    statusRow->addWidget(m_label);
    statusRow->addStretch();

    auto* progress = new QVBoxLayout(m_progressGroup);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(6);
    progress->addWidget(m_bar);
    progress->addWidget(m_detail);
    progress->addWidget(m_cancel, 0, Qt::AlignHCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addLayout(statusRow);
    // The list needs a single element type, hence the casts to QWidget. Its order is the order
    // from top to bottom; hidden items take no space in the layout.
    for (QWidget* item : { static_cast<QWidget*>(m_step), m_progressGroup, static_cast<QWidget*>(m_needs),
                           static_cast<QWidget*>(m_playing) })
        column->addWidget(item);

    connect(m_cancel, &QPushButton::clicked, &m_model, &AppModel::cancel);
    // All four signals have the same member pointer type, which lets one loop connect them.
    for (const auto changed :
         { &AppModel::stateChanged, &AppModel::stepTextChanged, &AppModel::progressChanged, &AppModel::detailChanged })
        connect(&m_model, changed, this, &StatusView::showModel);
    // Fills the widgets from the model's present state, as no signal has arrived yet.
    showModel();
}

// Refreshes every widget from the model. It only reads the model, so it can be called at any time
// and repeated without effect.
void StatusView::showModel()
{
    const AppState state = m_model.state();
    m_dot->setColor(StatusDot::colorFor(state));
    m_label->setText(StatusLabel::text(state));
    const bool stepShown = state.is(Kind::downloading) || state.is(Kind::settingUp) || state.is(Kind::starting);
    m_step->setText(m_model.stepText());
    // Outside these three kinds the step stays hidden even if the model still holds a text; an
    // empty text is hidden too, so that it leaves no gap.
    m_step->setVisible(stepShown && !m_model.stepText().isEmpty());
    // Hiding the group hides the bar, the detail and Cancel together, whatever showProgress sets
    // on them below.
    m_progressGroup->setVisible(m_model.canCancel());
    showProgress();
    // The state's text is taken only for this kind; in any other the line is emptied as well as
    // hidden.
    m_needs->setText(state.is(Kind::needs) ? state.text : QString());
    m_needs->setVisible(state.is(Kind::needs));
    m_playing->setVisible(state.is(Kind::playing));
}

void StatusView::showProgress()
{
    if (const std::optional<double> fraction = m_model.progress()) {
        // The range comes before the value: after the indeterminate 0 to 0, QProgressBar would
        // ignore a value outside it.
        m_bar->setRange(0, barSteps);
        // A fraction of 0.4567 gives 456.7, rounded to step 457; 1.2 is clamped to 1 and gives
        // 1000.
        m_bar->setValue(static_cast<int>(std::lround(std::clamp(*fraction, 0.0, 1.0) * barSteps)));
    } else {
        // An empty range is Qt's indeterminate bar.
        m_bar->setRange(0, 0);
    }
    m_detail->setText(m_model.detail());
    m_detail->setVisible(!m_model.detail().isEmpty());
}
