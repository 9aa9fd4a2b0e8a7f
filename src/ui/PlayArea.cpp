/*
 * Shows Play or Stop as the model's state asks and keeps the keyboard focus on the button that
 * matters now. Clicks go to the model, and its stateChanged and busyChanged signals come back to
 * showModel(), which sets what is visible and enabled. Focus events of Play, Stop and the shared
 * Cancel button pass through eventFilter() to followFocus(), which keeps m_mainFocused;
 * showModel() reads that flag to decide whether to move the focus to mainButton().
 */
#include "ui/PlayArea.h"

#include "core/AppModel.h"
#include "ui/ProminentButton.h"
#include "ui/Symbol.h"
#include "ui/TextStyle.h"
#include "ui/WrappingLabel.h"

#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using TextStyle::Style;

namespace {

constexpr QSize playSize(260, 48);
constexpr QSize stopSize(260, 40);

} // namespace

PlayArea::PlayArea(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_play(new ProminentButton(tr("Play"), playSize, this))
    , m_stop(new QPushButton(tr("Stop"), this))
    , m_downloadNote(
          new WrappingLabel(tr("Downloads the game and the Godot engine once, about 110 MB. Nothing to type."), this))
{
    m_play->setObjectName("playButton");
    TextStyle::applyBold(m_play, Style::title);
    // Integer arithmetic, a quarter more than the capital letters: a cap height of 14 gives 70 / 4
    // = 17.
    const int iconHeight = QFontMetrics(m_play->font()).capHeight() * 5 / 4;
    const QIcon playIcon = Symbol::icon(Symbol::play(), Qt::white, iconHeight);
    m_play->setIcon(playIcon);
    // The icon's own first size, so that it is not scaled; value(0) gives an invalid size instead
    // of failing if the icon lists none.
    m_play->setIconSize(playIcon.availableSizes().value(0));
    m_stop->setObjectName("stopButton");
    m_stop->setAccessibleName(tr("Stop"));
    TextStyle::applyBold(m_stop, Style::title2);
    m_stop->setFixedSize(stopSize);
    m_downloadNote->setObjectName("downloadNote");
    m_downloadNote->setAlignment(Qt::AlignHCenter);
    TextStyle::apply(m_downloadNote, Style::caption);
    TextStyle::makeSecondary(m_downloadNote);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_play, 0, Qt::AlignHCenter);
    column->addWidget(m_stop, 0, Qt::AlignHCenter);
    column->addWidget(m_downloadNote);

    for (QPushButton* button : { static_cast<QPushButton*>(m_play), m_stop }) {
        // Return and Enter press the focused button, as Space does.
        button->setAutoDefault(true);
        // Lets followFocus() see the focus events of both buttons.
        button->installEventFilter(this);
    }
    connect(m_play, &QPushButton::clicked, &m_model, &AppModel::play);
    connect(m_stop, &QPushButton::clicked, this, &PlayArea::stopUnlessJustShown);
    connect(&m_model, &AppModel::stateChanged, this, &PlayArea::showModel);
    connect(&m_model, &AppModel::busyChanged, this, &PlayArea::showModel);
    showModel();
}

void PlayArea::focusButton()
{
    mainButton()->setFocus(Qt::OtherFocusReason);
}

void PlayArea::shareFocusWith(QPushButton* cancel)
{
    m_cancel = cancel;
    cancel->installEventFilter(this);
}

QWidget* PlayArea::mainButton() const
{
    // Cancel comes before the other two. m_cancel is empty until shareFocusWith() is called and
    // again once that button is destroyed; the choice then falls to Stop or Play.
    if (m_model.canCancel() && m_cancel)
        return m_cancel;
    return m_model.gameRunning() ? static_cast<QWidget*>(m_stop) : m_play;
}

bool PlayArea::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        followFocus(static_cast<QWidget*>(watched), event);
    // Focus events are only watched, not consumed, so the button still handles them itself.
    return QWidget::eventFilter(watched, event);
}

void PlayArea::followFocus(QWidget* button, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        m_mainFocused = true;
        return;
    }
    // Another window or a menu took it for a while; the button keeps it within the window.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    // Lost because the button went away, the focus belongs to the button that comes next; lost to Tab or a click,
    // it stays where the user put it.
    m_mainFocused = !(button->isVisible() && button->isEnabled());
}

void PlayArea::showModel()
{
    const bool running = m_model.gameRunning();
    // Has to be read before the setVisible() calls below, so that the timer starts only when Stop
    // appears and not at later changes while the game runs. isVisibleTo() also answers while the
    // window itself is hidden.
    if (running && !m_stop->isVisibleTo(this))
        m_sinceStopShown.start();
    m_play->setVisible(!running);
    m_play->setEnabled(!m_model.busy());
    m_stop->setVisible(running);
    m_downloadNote->setVisible(m_model.state().is(AppState::Kind::notDownloaded));
    // Hiding or disabling the focused button above makes Qt take its focus away, which
    // followFocus() records as still belonging here.
    if (m_mainFocused)
        focusButton();
}

void PlayArea::stopUnlessJustShown()
{
    // A double press on Play would otherwise stop the game it started.
    if (m_sinceStopShown.isValid() && !m_sinceStopShown.hasExpired(stopGuard.count()))
        return;
    // Reached from 1000 ms after Stop appeared.
    m_model.stopGame();
}
