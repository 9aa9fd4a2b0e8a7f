#include "ui/ContentView.h"

#include "ui/AboutView.h"
#include "ui/ControlsBox.h"
#include "ui/FailureView.h"
#include "ui/HeroView.h"
#include "ui/LogView.h"
#include "ui/PlatformTexts.h"
#include "ui/PlayArea.h"
#include "ui/SettingsView.h"
#include "ui/StatusView.h"
#include "ui/Symbol.h"
#include "ui/TextStyle.h"
#include "ui/TitleBlock.h"
#include "ui/WrappingLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using TextStyle::Style;

ContentView::ContentView(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_column(new QWidget)
{
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    column->addWidget(new HeroView(m_column));
    column->addWidget(new TitleBlock(model, m_column));
    column->addWidget(new ControlsBox(model, m_column));
    column->addWidget(makeThreeDHint());
    auto* status = new StatusView(model, m_column);
    column->addWidget(status);
    // Made here, in its place from top to bottom, which is also the order Tab follows.
    m_playArea = new PlayArea(model, m_column);
    m_playArea->shareFocusWith(status->cancelButton());
    column->addWidget(m_playArea);
    column->addWidget(new FailureView(model, m_column));
    column->addWidget(makeBottomRow());
    column->addStretch();
    m_column->setMaximumWidth(maximumColumnWidth);

    auto* scroller = new QScrollArea(this);
    scroller->setWidget(makeCentredPage());
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from button to button; the area scrolls to the one that takes the focus.
    scroller->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller);
}

int ContentView::fullHeight(int width) const
{
    return m_column->heightForWidth(qMin(width, maximumColumnWidth));
}

QWidget* ContentView::makeCentredPage()
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The column takes all the width up to its maximum; the space beyond goes to both sides alike.
    row->addStretch(0);
    row->addWidget(m_column, 1);
    row->addStretch(0);
    return page;
}

void ContentView::focusPlayArea()
{
    m_playArea->focusButton();
}

QWidget* ContentView::makeThreeDHint()
{
    auto* hint = new QWidget(m_column);
    auto* icon = new QLabel(hint);
    icon->setObjectName("threeDHintIcon");
    QLabel* text = new WrappingLabel(PlatformTexts::threeDHint(), hint);
    text->setObjectName("threeDHint");
    text->setTextFormat(Qt::PlainText);
    for (QLabel* part : { icon, text }) {
        TextStyle::apply(part, Style::caption);
        TextStyle::makeSecondary(part);
    }
    // On one line beside the icon while the window is wide enough for it, wrapped below that.
    const QFontMetrics metrics(text->font());
    text->setMaximumWidth(metrics.size(0, text->text()).width());
    const QIcon bolt
        = Symbol::icon(Symbol::bolt(), TextStyle::secondaryColor(text->palette()), metrics.capHeight() * 3 / 2);
    icon->setPixmap(bolt.pixmap(bolt.availableSizes().value(0), icon->devicePixelRatio()));
    // Level with the first line, however many there are.
    icon->setFixedHeight(metrics.height());
    auto* row = new QHBoxLayout(hint);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch(0);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    row->addStretch(0);
    return hint;
}

QWidget* ContentView::makeBottomRow()
{
    auto* bottom = new QWidget(m_column);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(makeSheetButton(tr("Show log"), "showLogButton", &ContentView::openLog));
    row->addWidget(makeSheetButton(tr("Settings"), "settingsButton", &ContentView::openSettings));
    row->addWidget(makeSheetButton(tr("About"), "aboutButton", &ContentView::openAbout));
    row->addStretch();
    return bottom;
}

QPushButton* ContentView::makeSheetButton(const QString& text, const char* name, void (ContentView::*open)())
{
    auto* button = new QPushButton(text, m_column);
    button->setObjectName(name);
    button->setAccessibleName(text);
    // Return and Enter press it, as Space does; the style marks the button they press, which shows the focus.
    button->setAutoDefault(true);
    connect(button, &QPushButton::clicked, this, open);
    return button;
}

template<class Sheet> void ContentView::openSheet(QPointer<QDialog>& sheet)
{
    if (sheet)
        return;
    // Window-modal over the window, and gone once closed, so that the next opening shows the model afresh.
    sheet = new Sheet(m_model, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void ContentView::openLog()
{
    openSheet<LogView>(m_log);
}

void ContentView::openSettings()
{
    openSheet<SettingsView>(m_settings);
}

void ContentView::openAbout()
{
    openSheet<AboutView>(m_about);
}
