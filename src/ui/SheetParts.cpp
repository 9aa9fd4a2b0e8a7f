/*
 * Builds the shared pieces of a dialog: its title, its buttons and the row that holds one at the
 * end. fitToContent then fixes the dialog's size from its layout's hints, so call it once the
 * content is in place.
 */
#include "ui/SheetParts.h"

#include "ui/TextStyle.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace SheetParts {

void makeSheetTitle(QLabel* title)
{
    TextStyle::apply(title, TextStyle::Style::title2);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
}

QPushButton* button(const QString& text, const QString& accessibleName, QWidget* parent)
{
    auto* made = new QPushButton(text, parent);
    // Inside a QDialog a push button is auto-default unless told otherwise, and would take Return
    // from the default button on getting the focus.
    made->setAutoDefault(false);
    made->setAccessibleName(accessibleName);
    return made;
}

QPushButton* closingButton(const QString& text, QDialog& sheet)
{
    QPushButton* made = button(text, text, &sheet);
    made->setDefault(true);
    QObject::connect(made, &QPushButton::clicked, &sheet, &QDialog::accept);
    return made;
}

QHBoxLayout* trailingRow(QPushButton* trailing)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(trailing);
    return row;
}

void fitToContent(QDialog& sheet, int preferredWidth)
{
    const int width = qMax(preferredWidth, sheet.minimumSizeHint().width());
    sheet.setFixedWidth(width);
    // Wrapped text needs more height in a narrower sheet, so the height is asked for at the width
    // just chosen.
    sheet.setFixedHeight(sheet.hasHeightForWidth() ? sheet.heightForWidth(width) : sheet.sizeHint().height());
}

} // namespace SheetParts
