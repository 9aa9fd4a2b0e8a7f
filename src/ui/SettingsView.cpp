/*
 * Builds the settings sheet and keeps it in step with the model. A control passes the user's
 * choice to the model, and the model's change signals run the show functions, which set the
 * controls again; the constructor runs them once for the first values. Maintenance buttons act and
 * then close the sheet, while the file check runs with the sheet open and reports through
 * showFileCheck() and showCheckProgress(). The folder size is measured on showing and after model
 * changes, and ends up in the remove button's text. m_focusAfterCheck carries the keyboard focus
 * from the check's Cancel button to its successor.
 */
#include "ui/SettingsView.h"

#include "base/ByteCount.h"
#include "core/AppModel.h"
#include "ui/FolderSizeProbe.h"
#include "ui/PlatformTexts.h"
#include "ui/SegmentButton.h"
#include "ui/SheetParts.h"
#include "ui/TextStyle.h"
#include "ui/WrappingLabel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Wider where the content needs it.
constexpr int sheetWidth = 420;
// The check's bar counts in thousandths.
constexpr int checkBarSteps = 1000;
// A segment's id is its place in its control.
constexpr int windowedId = 0;
constexpr int fullscreenId = 1;
constexpr int automaticId = 0;
constexpr int compatibilityId = 1;

// For reading only: a raw value such as 1280x720 is shown as 1280 × 720. The choice itself is
// found again by its index, not by this text.
QString label(ResolutionChoice choice)
{
    if (choice == ResolutionChoice::gameDefault)
        return SettingsView::tr("Game default");
    return choice.rawValue().replace(u'x', QStringLiteral(" × "));
}

// Used for the first text and for each measured size, so both have the same wording.
QString removeText(const QString& size)
{
    return SettingsView::tr("Remove everything (frees %1)").arg(size);
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

SettingsView::SettingsView(AppModel& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
    , m_windowMode(new QButtonGroup(this))
    , m_graphics(new QButtonGroup(this))
    , m_folderSize(new FolderSizeProbe(this))
{
    setWindowTitle(tr("Settings"));
    auto* title = new QLabel(tr("Settings"), this);
    SheetParts::makeSheetTitle(title);
    // The controls are made from top to bottom, which is the order Tab follows.
    auto* options = new QFormLayout;
    // Keeps the fields at their own width instead of stretching them across the sheet, whatever
    // the platform style prefers.
    options->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    options->addRow(tr("Window"), segmentedControl(tr("Window"), m_windowMode, { tr("Windowed"), tr("Fullscreen") }));
    // idClicked comes from the user's clicks only. When showWindowMode() checks a segment in code,
    // nothing is sent back to the model, so the two cannot set each other off in a loop.
    connect(m_windowMode, &QButtonGroup::idClicked, this,
            [this](int id) { m_model.setFullscreen(id == fullscreenId); });
    m_resolution = makeResolutionControl();
    options->addRow(tr("Resolution"), m_resolution);
    options->addRow(tr("Graphics"),
                    segmentedControl(tr("Graphics"), m_graphics, { tr("Automatic"), tr("Compatibility (OpenGL)") }));
    // Like the window mode, this hears clicks only and not what showGraphics() sets.
    connect(m_graphics, &QButtonGroup::idClicked, this, [this](int id) {
        m_model.setGraphics(id == compatibilityId ? GraphicsChoice::Mode::compatibility
                                                  : GraphicsChoice::Mode::automatic);
    });
    m_update = maintenanceButton(tr("Update the game (download again, keep saves)"), [this] { m_model.updateGame(); });
    m_reinstall = maintenanceButton(tr("Reinstall (game and engine)"), [this] { m_model.reinstall(); });
    // Until the first measurement, which takes a moment, the size is not known yet.
    m_remove = maintenanceButton(removeText(QStringLiteral("…")), [this] { m_model.removeEverything(); });
    m_remove->setObjectName("removeButton");
    const QString checkText = tr("Check the installed files");
    // Not made with maintenanceButton(): that closes the sheet after the action, and done() would
    // then cancel the check just started.
    m_check = SheetParts::button(checkText, checkText, this);
    connect(m_check, &QPushButton::clicked, this, &SettingsView::startCheck);
    // Both rows have to exist before showFileCheck() runs at the end of the constructor, since it
    // uses the bar, Cancel, the summary and Repair, which these calls create.
    m_checkProgress = makeCheckProgress();
    m_checkResult = makeCheckResult();

    QPushButton* reveal = SheetParts::button(PlatformTexts::revealLabel(), PlatformTexts::revealLabel(), this);
    connect(reveal, &QPushButton::clicked, this, [this] { m_model.revealInFinder(); });
    QPushButton* saves = SheetParts::button(tr("Show saves"), tr("Show saves"), this);
    connect(saves, &QPushButton::clicked, this, [this] { m_model.showSaves(); });
    auto* folders = new QHBoxLayout;
    folders->addWidget(reveal);
    folders->addWidget(saves);
    folders->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(title);
    column->addLayout(options);
    column->addWidget(divider(this));
    for (QPushButton* maintenance : { m_update, m_reinstall, m_remove, m_check })
        column->addWidget(maintenance, 0, Qt::AlignLeading);
    column->addWidget(m_checkProgress);
    column->addWidget(m_checkResult);
    column->addWidget(divider(this));
    column->addLayout(folders);
    column->addLayout(SheetParts::trailingRow(SheetParts::closingButton(tr("Done"), *this)));

    connect(&m_model, &AppModel::fullscreenChanged, this, &SettingsView::showWindowMode);
    connect(&m_model, &AppModel::resolutionChanged, this, &SettingsView::showResolution);
    connect(&m_model, &AppModel::graphicsChanged, this, &SettingsView::showGraphics);
    connect(&m_model, &AppModel::busyChanged, this, &SettingsView::enableMaintenance);
    // What writes to the launcher folder or removes from it changes one of these; downloads land in it too.
    for (auto change :
         { &AppModel::stateChanged, &AppModel::stepTextChanged, &AppModel::progressChanged, &AppModel::infoChanged })
        connect(&m_model, change, this, &SettingsView::measureAgain);
    connect(m_folderSize, &FolderSizeProbe::measured, this, &SettingsView::showFolderSize);
    // The check is held by reference and stays the model's, so its signals are connected once for
    // the life of the sheet.
    const FileCheck& check = m_model.fileCheck();
    connect(&check, &FileCheck::runningChanged, this, &SettingsView::showFileCheck);
    connect(&check, &FileCheck::outcomeChanged, this, &SettingsView::showFileCheck);
    connect(&check, &FileCheck::progressChanged, this, &SettingsView::showCheckProgress);
    // What there is to compare changes with what is installed.
    connect(&m_model, &AppModel::stateChanged, this, &SettingsView::enableMaintenance);
    showWindowMode();
    showResolution();
    showGraphics();
    enableMaintenance();
    showFileCheck();
}

// QDialog's accept() and reject() both end here, so Escape, closing the window and the maintenance
// buttons also cancel a check. The sheet has no result to show once it is gone.
void SettingsView::done(int result)
{
    m_model.cancelFileCheck();
    QDialog::done(result);
}

// measureAgain() skips changes while the sheet is hidden, so the size has to be asked for each
// time it is shown.
void SettingsView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_folderSize->request();
}

// One checkable segment for each choice, its id the choice's place in `segments`.
QWidget* SettingsView::segmentedControl(const QString& name, QButtonGroup* group, const QStringList& segments)
{
    auto* control = new QWidget(this);
    control->setAccessibleName(name);
    auto* row = new QHBoxLayout(control);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The ids count from 0 in the order of the texts, so that order has to match the id constants
    // at the top: Windowed is 0 and Fullscreen is 1. A QButtonGroup is exclusive by default, which
    // keeps at most one segment checked.
    for (int id = 0; id < segments.size(); ++id) {
        auto* segment = new SegmentButton(segments[id], control);
        group->addButton(segment, id);
        row->addWidget(segment);
    }
    return control;
}

QComboBox* SettingsView::makeResolutionControl()
{
    auto* control = new QComboBox(this);
    control->setAccessibleName(tr("Resolution"));
    for (const ResolutionChoice choice : ResolutionChoice::allCases())
        control->addItem(label(choice));
    // Items were added in the order of allCases(), so an item's index finds its choice. As
    // activated comes only from the user, showResolution() can set the index without writing to
    // the model.
    connect(control, &QComboBox::activated, this,
            [this](int index) { m_model.setResolution(ResolutionChoice::allCases().at(index)); });
    return control;
}

// The text is also the accessible name. The action is moved into the connection and lives as long
// as that does.
QPushButton* SettingsView::maintenanceButton(const QString& text, std::function<void()> action)
{
    QPushButton* made = SheetParts::button(text, text, this);
    // The action first: the remove confirmation is answered while the sheet is still open.
    connect(made, &QPushButton::clicked, this, [this, action = std::move(action)] {
        action();
        accept();
    });
    return made;
}

// Makes the bar and the Cancel button in one row, so that showFileCheck() can show or hide both by
// the row alone. Cancel stops the check but leaves the sheet open.
QWidget* SettingsView::makeCheckProgress()
{
    auto* row = new QWidget(this);
    m_checkBar = new QProgressBar(row);
    m_checkBar->setRange(0, checkBarSteps);
    m_checkBar->setTextVisible(false);
    m_checkBar->setAccessibleName(tr("Progress"));
    m_checkCancel = SheetParts::button(tr("Cancel"), tr("Cancel"), row);
    connect(m_checkCancel, &QPushButton::clicked, this, [this] { m_model.cancelFileCheck(); });
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_checkBar, 1);
    layout->addWidget(m_checkCancel);
    return row;
}

// The summary and Repair share a row that appears only once there is an outcome; Repair has its
// own visibility within it.
QWidget* SettingsView::makeCheckResult()
{
    auto* row = new QWidget(this);
    m_checkSummary = new WrappingLabel(row);
    // Selectable, so that a keyboard and a screen reader reach the sentence as well.
    m_checkSummary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_repair = SheetParts::button(tr("Repair"), tr("Repair"), row);
    m_repair->setObjectName("repairButton");
    // As the other maintenance buttons: the sheet closes and the window shows the setup's progress.
    connect(m_repair, &QPushButton::clicked, this, [this] {
        // Comes before accept(), because closing runs done(), which calls cancelFileCheck().
        m_model.repairFiles();
        accept();
    });
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_checkSummary, 1);
    layout->addWidget(m_repair, 0, Qt::AlignTop);
    return row;
}

void SettingsView::startCheck()
{
    // Whether the check really began is asked afterwards: if running() is still false, the focus
    // stays where it was and does not go to a hidden Cancel button.
    m_model.checkFiles();
    // The button is unavailable while the check runs; the keyboard goes on with its Cancel.
    if (m_model.fileCheck().running())
        m_checkCancel->setFocus();
}

void SettingsView::showFileCheck()
{
    const FileCheck& check = m_model.fileCheck();
    // Once the job has ended, the focus goes from Cancel to what the check left: Repair, or the check's button.
    m_focusAfterCheck = m_focusAfterCheck || (!check.running() && m_checkCancel->hasFocus());
    // Hiding this row takes the focus away from Cancel, so hasFocus() has to be read before this
    // line.
    m_checkProgress->setVisible(check.running());
    showCheckProgress();
    const std::optional<FileCheck::Outcome>& outcome = check.outcome();
    m_checkResult->setVisible(outcome.has_value());
    // Without an outcome the text is emptied, so no earlier result is left in the hidden row.
    const QString summary = outcome ? outcome->summary() : QString();
    m_checkSummary->setText(summary);
    m_checkSummary->setAccessibleName(summary);
    // With an outcome of 0 damaged files the sentence stands alone, without Repair.
    m_repair->setVisible(outcome && outcome->damagedFiles > 0);
    // Has to follow the visibility changes above: it chooses between Repair and the check button
    // by whether Repair is visible.
    enableMaintenance();
    // Rows have come or gone, so the sheet's size is worked out again.
    SheetParts::fitToContent(*this, sheetWidth);
}

void SettingsView::showCheckProgress()
{
    // Cut to whole steps: a progress of 0.4256 gives 425 of the bar's 1000.
    m_checkBar->setValue(int(m_model.fileCheck().progress() * checkBarSteps));
}

void SettingsView::showWindowMode()
{
    // Checking one segment unchecks the other, as the group is exclusive. button() finds only the
    // ids given in segmentedControl(), so a new constant needs a segment of its own.
    m_windowMode->button(m_model.fullscreen() ? fullscreenId : windowedId)->setChecked(true);
}

void SettingsView::showResolution()
{
    // A resolution that is not among allCases() gives -1, which leaves the box with no item
    // selected.
    m_resolution->setCurrentIndex(int(ResolutionChoice::allCases().indexOf(m_model.resolution())));
}

void SettingsView::showGraphics()
{
    const bool compatibility = m_model.graphics() == GraphicsChoice::Mode::compatibility;
    m_graphics->button(compatibility ? compatibilityId : automaticId)->setChecked(true);
}

// Runs on busyChanged, on stateChanged and at the end of showFileCheck(). It also completes the
// focus move begun there, since the target may be disabled until the model is no longer busy.
void SettingsView::enableMaintenance()
{
    for (QPushButton* maintenance : { m_update, m_reinstall, m_remove, m_repair })
        maintenance->setEnabled(!m_model.busy());
    // Nothing to compare is no reason for a message: the button only stays unavailable.
    m_check->setEnabled(m_model.canCheckFiles());
    // Comes after the setEnabled() calls because a disabled button cannot take the focus. While
    // the model is busy the flag stays set, and a later call makes the move.
    if (m_focusAfterCheck && !m_model.busy()) {
        // Cleared first, so that one ended check moves the focus once and later updates leave it
        // where the user puts it.
        m_focusAfterCheck = false;
        (m_repair->isVisibleTo(this) ? m_repair : m_check)->setFocus();
    }
}

// Changes that arrive while the sheet is hidden are dropped; showEvent() asks for a new size when
// it opens.
void SettingsView::measureAgain()
{
    if (isVisible())
        m_folderSize->request();
}

// Replaces the "…" of the constructor, or an earlier size, in both the visible text and the
// accessible name, so that a screen reader reads the same figure.
void SettingsView::showFolderSize(qint64 bytes)
{
    const QString text = removeText(ByteCount::format(bytes));
    m_remove->setText(text);
    m_remove->setAccessibleName(text);
    // A longer size may need a wider sheet.
    SheetParts::fitToContent(*this, sheetWidth);
}
