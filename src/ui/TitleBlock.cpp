#include "ui/TitleBlock.h"

#include "core/AppModel.h"
#include "ui/TextStyle.h"
#include "ui/WrappingLabel.h"

#include <QLabel>
#include <QVBoxLayout>

using TextStyle::Style;

TitleBlock::TitleBlock(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_name(new WrappingLabel(this))
    , m_tagline(new WrappingLabel(this))
    , m_licence(new WrappingLabel(this))
{
    m_name->setObjectName("gameName");
    m_tagline->setObjectName("tagline");
    m_licence->setObjectName("licenceLine");
    TextStyle::applyBold(m_name, Style::largeTitle);
    TextStyle::apply(m_tagline, Style::callout);
    TextStyle::makeSecondary(m_tagline);
    TextStyle::apply(m_licence, Style::caption);
    TextStyle::makeSecondary(m_licence);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Each runs to several lines rather than widen the window: a game may have a long name or licence. Not even a
    // word longer than the window is wide widens it (it is cut instead, and the name's tooltip shows it whole).
    for (QLabel* line : { m_name, m_tagline, m_licence }) {
        line->setAlignment(Qt::AlignHCenter);
        line->setTextFormat(Qt::PlainText);
        line->setMinimumWidth(1);
        column->addWidget(line);
    }
    connect(&m_model, &AppModel::infoChanged, this, &TitleBlock::showProject);
    showProject();
}

void TitleBlock::showProject()
{
    const ProjectInfo info = m_model.info();
    m_name->setText(info.name);
    m_name->setToolTip(info.name);
    m_tagline->setText(ProjectInfo::shown(info.tagline));
    m_licence->setText(ProjectInfo::shown(info.licenseName) + QStringLiteral(" \u00B7 ") + info.copyright);
}
