#include "ui/MainWindow.h"

#include "core/AppModel.h"
#include "ui/StatusLabel.h"

#include <QLabel>
#include <QVBoxLayout>

MainWindow::MainWindow(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_name(new QLabel(this))
    , m_tagline(new QLabel(this))
    , m_status(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Tarvel"));
    setMinimumSize(560, 640);
    QFont title = m_name->font();
    title.setPointSizeF(title.pointSizeF() * 2.2);
    title.setBold(true);
    m_name->setFont(title);
    m_tagline->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    for (QLabel* label : { m_name, m_tagline, m_status }) {
        label->setAlignment(Qt::AlignHCenter);
        layout->addWidget(label);
    }
    layout->addStretch();
    connect(&m_model, &AppModel::infoChanged, this, &MainWindow::showProject);
    connect(&m_model, &AppModel::stateChanged, this, &MainWindow::showState);
    showProject();
    showState();
}

void MainWindow::showProject()
{
    m_name->setText(m_model.info().name);
    m_tagline->setText(m_model.info().tagline);
}

void MainWindow::showState()
{
    m_status->setText(StatusLabel::text(m_model.state()));
}
