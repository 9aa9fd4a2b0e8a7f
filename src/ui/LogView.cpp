/*
 * Shows the model's log in a dialog and keeps it current while visible. A change in the log goes
 * through noteChange() to the throttle, whose callback runs rebuild(); the constructor and
 * showEvent() call rebuild() directly. The count in m_shownAdded links one rebuild to the next, so
 * that the box learns how many lines are new.
 */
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

// Only marked for translation here; rebuild() looks it up with tr(), so the context has to stay
// the class name.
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
    QPushButton* files = SheetParts::button(tr("Show Log Files"), tr("Show the log files of the last runs"), this);
    connect(files, &QPushButton::clicked, this, [this] { m_model.showLogFiles(); });
    QHBoxLayout* buttons = SheetParts::trailingRow(SheetParts::closingButton(tr("Close"), *this));
    buttons->insertWidget(0, copy);
    buttons->insertWidget(1, files);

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
    // A hidden sheet is brought up to date when it is shown again.
    if (isVisible())
        m_throttle.request();
}

void LogView::rebuild()
{
    const LogStore& log = m_model.log();
    const QStringList lines = log.lines();
    // If 120 lines had been added at the last rebuild and 125 by now, this passes 5 and stores 125
    // for the next. The first rebuild counts from 0.
    const qint64 appended = log.added() - std::exchange(m_shownAdded, log.added());
    m_box->showLines(lines.isEmpty() ? QStringList { tr(emptyLog) } : lines, appended);
}
