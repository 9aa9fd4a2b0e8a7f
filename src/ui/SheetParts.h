#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// Pieces the sheets share: buttons that leave Return to the default button, and the sheets' sizing.
namespace SheetParts {

// The sheet's title: title-2 style, bold.
void makeSheetTitle(QLabel* title);
// A button that Return never presses, even while it has the focus: Return belongs to the sheet's default button.
QPushButton* button(const QString& text, const QString& accessibleName, QWidget* parent);
// The sheet's default button, pressed by Return; it closes the sheet.
QPushButton* closingButton(const QString& text, QDialog& sheet);
// A row with a flexible space and then `trailing` at the trailing edge.
QHBoxLayout* trailingRow(QPushButton* trailing);
// Gives the sheet its preferred width, or the width its content needs where that is more (a larger desktop font),
// and the height its content needs at that width.
void fitToContent(QDialog& sheet, int preferredWidth);

} // namespace SheetParts
