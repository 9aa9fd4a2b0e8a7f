#include "ui/PlayArea.h"

#include "core/AppModel.h"
#include "ui/ProminentButton.h"
#include "ui/Symbol.h"
#include "ui/TextStyle.h"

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
    , m_play(new ProminentButton(QStringLiteral("Play"), playSize, this))
    , m_stop(new QPushButton(QStringLiteral("Stop"), this))
    , m_downloadNote(new QLabel(
          QStringLiteral("Downloads the game and the Godot engine once, about 110 MB. Nothing to type."), this))
{
    m_play->setObjectName("playButton");
    TextStyle::applyBold(m_play, Style::title);
    const int iconHeight = QFontMetrics(m_play->font()).capHeight() * 5 / 4;
    const QIcon playIcon = Symbol::icon(Symbol::play(), Qt::white, iconHeight);
    m_play->setIcon(playIcon);
    m_play->setIconSize(playIcon.availableSizes().value(0));
    m_stop->setObjectName("stopButton");
    m_stop->setAccessibleName(QStringLiteral("Stop"));
    TextStyle::applyBold(m_stop, Style::title2);
    m_stop->setFixedSize(stopSize);
    m_downloadNote->setObjectName("downloadNote");
    m_downloadNote->setAlignment(Qt::AlignHCenter);
    m_downloadNote->setWordWrap(true);
    TextStyle::apply(m_downloadNote, Style::caption);
    TextStyle::makeSecondary(m_downloadNote);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_play, 0, Qt::AlignHCenter);
    column->addWidget(m_stop, 0, Qt::AlignHCenter);
    column->addWidget(m_downloadNote);

    connect(m_play, &QPushButton::clicked, &m_model, &AppModel::play);
    connect(m_stop, &QPushButton::clicked, &m_model.runner(), &GameRunner::stop);
    connect(&m_model, &AppModel::stateChanged, this, &PlayArea::showModel);
    showModel();
}

void PlayArea::focusButton()
{
    (m_model.gameRunning() ? static_cast<QWidget*>(m_stop) : m_play)->setFocus(Qt::OtherFocusReason);
}

void PlayArea::showModel()
{
    // The button that takes the other's place takes its keyboard focus too.
    const bool focused = m_play->hasFocus() || m_stop->hasFocus();
    const bool running = m_model.gameRunning();
    m_play->setVisible(!running);
    m_play->setEnabled(!m_model.canCancel() && !running);
    m_stop->setVisible(running);
    m_downloadNote->setVisible(m_model.state().is(AppState::Kind::notDownloaded));
    if (focused)
        focusButton();
}
