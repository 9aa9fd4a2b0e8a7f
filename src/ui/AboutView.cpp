/*
 * Builds the about sheet once, from top to bottom, in the constructor; after that only the game
 * facts change. infoChanged leads to showGameFacts(), which reads the model again, rewrites that
 * one label and fits the sheet to it. The repository link passes its click straight to the model.
 */
#include "ui/AboutView.h"

#include "core/AppModel.h"
#include "ui/FocusRing.h"
#include "ui/SheetParts.h"
#include "ui/TextStyle.h"
#include "ui/WrappingLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Wider where the content needs it.
constexpr int sheetWidth = 440;
// Only part of the link's visible text: a click hands no address to the model, so a change here
// does not change the page that opens.
const QString repositoryPath = QStringLiteral("/quillon/godot-tarvel");

QLabel* paragraph(const QString& text, TextStyle::Style style, QWidget* parent)
{
    auto* label = new WrappingLabel(text, parent);
    TextStyle::apply(label, style);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

AboutView::AboutView(AppModel& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
    , m_gameFacts(paragraph({}, TextStyle::Style::body, this))
{
    setWindowTitle(tr("About Tarvel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    QLabel* title = paragraph(tr("About Tarvel"), TextStyle::Style::title2, this);
    SheetParts::makeSheetTitle(title);
    column->addWidget(title);
    column->addWidget(m_gameFacts);
    column->addWidget(paragraph(tr("Based on quillon/godot-tarvel, MIT License."), TextStyle::Style::callout, this));
    column->addWidget(
        paragraph(tr("The Godot Engine is also under the MIT License (© Juan Linietsky, Ariel Manzur and Godot "
                     "Engine contributors)."),
                  TextStyle::Style::callout, this));
    column->addWidget(makeRepositoryLink(), 0, Qt::AlignLeading);
    QLabel* promise
        = paragraph(tr("The game belongs to its author. This app is only a launcher: it downloads the game and "
                       "Godot and starts them. Nothing is sent anywhere except those downloads."),
                    TextStyle::Style::callout, this);
    TextStyle::makeSecondary(promise);
    column->addWidget(promise);
    column->addLayout(SheetParts::trailingRow(SheetParts::closingButton(tr("Done"), *this)));

    connect(&m_model, &AppModel::infoChanged, this, &AboutView::showGameFacts);
    // The signal tells only of later changes, so the first text is set here, last, because the
    // sheet is fitted to everything added above.
    showGameFacts();
}

QWidget* AboutView::makeRepositoryLink()
{
    const QString host = m_model.codeHost().host;
    // A flat button drawn as a link: Tab reaches it and Space opens it, while Return stays with Done.
    QPushButton* link = SheetParts::button(host + repositoryPath, tr("Open the game's repository page"), this);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    QPalette linkColours = link->palette();
    // Without a colour group, setColor() sets the link colour for the active, inactive and
    // disabled states alike.
    linkColours.setColor(QPalette::ButtonText, linkColours.color(QPalette::Link));
    link->setPalette(linkColours);
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    FocusRing::install(link);
    connect(link, &QPushButton::clicked, &m_model, &AppModel::openRepositoryPage);
    return link;
}

void AboutView::showGameFacts()
{
    const ProjectInfo info = m_model.info();
    m_gameFacts->setText(
        tr("Game: %1\n%2\nLicence: %3").arg(info.name, info.copyright, ProjectInfo::shown(info.licenseName)));
    SheetParts::fitToContent(*this, sheetWidth);
}
