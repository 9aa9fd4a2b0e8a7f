#include "ui/LogView.h"

#include "core/AppModel.h"
#include "ui/LineListView.h"
#include "ui/SheetParts.h"
#include "ui/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const char* const emptyLog = QT_TRANSLATE_NOOP("LogView", "Nothing yet.");

} // namespace

LogView::LogView(AppModel& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
    , m_box(new LineListView(this))
    , m_throttle([this] { rebuild(); })
{
    setWindowTitle(tr("Log"));
    setFixedSize(600, 420);
    auto* title = new QLabel(tr("Log"), this);
    TextStyle::apply(title, TextStyle::Style::headline);
    m_box->setAccessibleName(tr("Log"));
    QPushButton* copy = SheetParts::button(tr("Copy"), tr("Copy the log"), this);
    connect(copy, &QPushButton::clicked, this, [this] { m_model.copyLog(); });
    QHBoxLayout* buttons = SheetParts::trailingRow(SheetParts::closingButton(tr("Close"), *this));
    buttons->insertWidget(0, copy);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addWidget(title);
    column->addWidget(m_box, 1);
    column->addLayout(buttons);

    connect(&m_model.log(), &LogStore::linesChanged, this, &LogView::noteChange);
    rebuild();
}

void LogView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    rebuild();
}

void LogView::noteChange()
{
    ++m_changes;
    // A hidden sheet is brought up to date when it is shown again.
    if (isVisible())
        m_throttle.request();
}

void LogView::rebuild()
{
    const QStringList lines = m_model.log().lines();
    m_box->showLines(lines.isEmpty() ? QStringList { tr(emptyLog) } : lines, std::exchange(m_changes, 0));
}
