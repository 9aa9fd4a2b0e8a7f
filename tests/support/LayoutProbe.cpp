/*
 * Measures widgets as they are laid out at the moment and reports text that is cut off or widgets
 * that pass the sides of an area. clippedTexts picks a measurement by widget type, each comparing
 * the size needed with the room there is. These checks do not settle the layout themselves;
 * onceLaidOut runs a given check again after pending layout work until it finds nothing.
 * readingOrder and tabRound return plain widget lists, which a test can compare to see whether Tab
 * follows the visual order.
 */
#include "LayoutProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>

namespace LayoutProbe {

namespace {

QString describe(const QWidget& widget, const QString& text, QSize needed, QSize room)
{
    return QStringLiteral("%1 %2 \"%3\" needs %4×%5, has %6×%7")
        .arg(QString::fromLatin1(widget.metaObject()->className()), widget.objectName(), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

// Both directions must fit; an exact match counts as fitting.
bool fits(QSize needed, QSize room)
{
    return needed.width() <= room.width() && needed.height() <= room.height();
}

std::optional<QString> clippedLabel(const QLabel& label)
{
    if (label.text().isEmpty())
        return std::nullopt;
    const QSize room = label.contentsRect()
                           .marginsRemoved(QMargins(label.margin(), label.margin(), label.margin(), label.margin()))
                           .size();
    QSize needed;
    if (Qt::mightBeRichText(label.text()) && label.textFormat() != Qt::PlainText) {
        // Rich text cannot be measured with plain font metrics, so the label's own hints are used.
        needed = { label.minimumSizeHint().width(), label.heightForWidth(label.width()) };
    } else {
        // The text laid out as the label lays it out: within its width from its top-left corner, as high as it needs.
        const int flags = int(label.alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter))
            | (label.wordWrap() ? Qt::TextWordWrap : 0);
        needed
            = label.fontMetrics().boundingRect(QRect(0, 0, room.width(), QWIDGETSIZE_MAX), flags, label.text()).size();
    }
    if (fits(needed, room))
        return std::nullopt;
    return describe(label, label.text(), needed, room);
}

std::optional<QString> clippedButton(const QAbstractButton& button)
{
    if (button.text().isEmpty())
        return std::nullopt;
    const auto* push = qobject_cast<const QPushButton*>(&button);
    // Other buttons, such as check boxes, have no push button frame to measure, so their own
    // minimum size decides.
    if (!push) {
        if (fits(button.minimumSizeHint(), button.size()))
            return std::nullopt;
        return describe(button, button.text(), button.minimumSizeHint(), button.size());
    }
    QStyleOptionButton option;
    option.initFrom(push);
    option.features = push->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    const QSize room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).size();
    // With this flag the ampersand that marks a shortcut adds no width. A text of 60×16 with an
    // icon of 24×24 needs 88×24.
    QSize needed = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    if (!button.icon().isNull()) {
        // The icon, with the style's gap of four pixels before the text.
        needed.rwidth() += button.iconSize().width() + 4;
        needed.setHeight(qMax(needed.height(), button.iconSize().height()));
    }
    if (fits(needed, room))
        return std::nullopt;
    return describe(button, button.text(), needed, room);
}

std::optional<QString> clippedChoice(const QComboBox& choice)
{
    if (fits(choice.minimumSizeHint(), choice.size()))
        return std::nullopt;
    return describe(choice, choice.currentText(), choice.minimumSizeHint(), choice.size());
}

} // namespace

void setTextScale(double scale)
{
    // Kept from the first call, so scales do not multiply: 1.5 followed by 2 gives twice the
    // original size, and 1 restores it.
    static const QFont original = QApplication::font();
    QFont scaled = original;
    scaled.setPointSizeF(original.pointSizeF() * scale);
    QApplication::setFont(scaled);
}

QStringList clippedTexts(const QWidget& root)
{
    QStringList clipped;
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        // Visibility is judged relative to the root, so this also works while the root itself is
        // not shown.
        if (!widget->isVisibleTo(&root))
            continue;
        std::optional<QString> found;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            found = clippedLabel(*label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            found = clippedButton(*button);
        else if (const auto* choice = qobject_cast<const QComboBox*>(widget))
            found = clippedChoice(*choice);
        if (found)
            clipped.append(*found);
    }
    return clipped;
}

QStringList outsideWidth(const QWidget& area)
{
    QStringList outside;
    for (const QWidget* widget : area.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&area))
            continue;
        // Mapped through all parents in between, so nested widgets are measured against the area
        // itself. In an area 400 wide, a widget at 380 with a width of 30 ends at 410 and is
        // reported.
        const int left = widget->mapTo(&area, QPoint()).x();
        if (left < 0 || left + widget->width() > area.width())
            outside.append(QStringLiteral("%1 %2 spans %3 to %4 of %5")
                               .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                               .arg(left)
                               .arg(left + widget->width())
                               .arg(area.width()));
    }
    return outside;
}

QStringList onceLaidOut(const std::function<QStringList()>& check)
{
    QStringList found;
    const auto laidOutWhole = [&] {
        // Delivers the waiting layout requests of all widgets first, so that the check sees
        // current sizes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        found = check();
        return found.isEmpty();
    };
    // Whether the wait ends early or runs out, what the last check found is the answer.
    static_cast<void>(QTest::qWaitFor(laidOutWhole));
    return found;
}

QList<QWidget*> readingOrder(QList<QWidget*> widgets, const QWidget& root)
{
    // Widgets share a row only if their tops are exactly equal. Those at the same point keep the
    // order they were given in.
    std::stable_sort(widgets.begin(), widgets.end(), [&root](const QWidget* a, const QWidget* b) {
        const QPoint pa = a->mapTo(&root, QPoint()), pb = b->mapTo(&root, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return widgets;
}

QList<QWidget*> tabRound()
{
    QList<QWidget*> visited;
    // Stops when the focus reaches a widget already visited or is lost; the limit of 50 presses
    // bounds the walk otherwise. Without a focused widget at the start the list is empty. The key
    // presses really move the focus.
    for (int press = 0; press < 50; ++press) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused || visited.contains(focused))
            break;
        visited.append(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    return visited;
}

} // namespace LayoutProbe
