/*
 * Keeps the lines as a plain list and draws the rows in sight straight from it. The vertical
 * scroll bar's value is the index of the top row. The selection is an anchor and a caret, whose
 * line numbers go on counting as lines are dropped; subtracting m_firstNumber turns one back into
 * an index. New lines shift that number and the scroll position together, which is what holds the
 * text still. Mouse and keys change just the scroll bar and the two places, and painting reads
 * both.
 */
#include "ui/LineListView.h"

#include "ui/Contrast.h"
#include "ui/SystemColor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace {

// Space between the text and the box's edges.
constexpr int margin = 4;
// The line around the box, in the box's own colour until it shows the focus.
constexpr int focusLine = 2;
// Black at 6 % over the window's colour.
constexpr float tintOpacity = 0.06f;

// The desktop's fixed-pitch font at 11 on the type scale whose body text is 13.
QFont monospaced()
{
    // A font sized in pixels has no positive point size, so the ratio then goes to the pixel size
    // instead.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFont body = QApplication::font();
    if (body.pointSizeF() > 0)
        fixed.setPointSizeF(body.pointSizeF() * 11 / 13);
    else
        fixed.setPixelSize(body.pixelSize() * 11 / 13);
    return fixed;
}

QColor tinted(const QColor& under)
{
    const float kept = 1 - tintOpacity;
    return QColor::fromRgbF(under.redF() * kept, under.greenF() * kept, under.blueF() * kept);
}

// Lines handed on from the same log share their text, so most comparisons end at the pointers.
bool sameLine(const QString& one, const QString& other)
{
    return (one.constData() == other.constData() && one.size() == other.size()) || one == other;
}

bool inWord(QChar character)
{
    return character.isLetterOrNumber() || character == u'_';
}

} // namespace

LineListView::LineListView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFont(monospaced());
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(focusLine);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, tinted(colours.color(QPalette::Window)));
    setPalette(colours);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Any scrolling by the user, with the bar, the wheel or the keys, lets the end go.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { m_keepEndInView = false; });
}

void LineListView::showLines(const QStringList& lines, qsizetype appended)
{
    if (lines == m_lines)
        return;
    // With 100 lines shown, a new list of 100 and 10 appended, 90 are kept and 10 dropped: the
    // first number rises by 10 and a top row of 40 becomes 30, the same text.
    const qsizetype dropped = m_lines.size() - keptFrom(lines, appended);
    // Read before the scroll range is updated, which can move the bar's value.
    const qsizetype top = topLine();
    m_firstNumber += dropped;
    m_lines = lines;
    m_longest = 0;
    for (const QString& line : m_lines)
        m_longest = std::max(m_longest, line.size());
    // Must follow the change of both the number and the list: a place left on a dropped line would
    // give lineAt a negative index.
    keepSelectionOnShownLines();
    updateScrollBars();
    if (!m_keepEndInView)
        verticalScrollBar()->setValue(int(std::max(qsizetype(0), top - dropped)));
    // The bar's value can stay as it was while the text under it changes, so the repaint is asked
    // for here.
    viewport()->update();
}

qsizetype LineListView::topLine() const
{
    return verticalScrollBar()->value();
}

void LineListView::scrollToEnd()
{
    m_keepEndInView = true;
    // Setting the value does not emit actionTriggered, so the flag just set survives; the user's
    // own scrolling clears it.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

bool LineListView::event(QEvent* event)
{
    // The area's own paint event draws the frame, while the rows are painted on the viewport
    // through paintEvent. The focus line therefore has to come after the base class.
    const bool handled = QAbstractScrollArea::event(event);
    if (event->type() == QEvent::Paint)
        paintFocusLine();
    return handled;
}

void LineListView::paintFocusLine()
{
    // Over the frame, which only keeps the room for it.
    const QColor base = palette().color(QPalette::Base);
    const QColor ring = Contrast::atLeast(SystemColor::focusRing(palette()), base, Contrast::control);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hasFocus() ? ring : base);
    // Under the path's default odd-even fill, two nested rectangles leave just the band between
    // them painted.
    QPainterPath band;
    band.addRect(QRectF(rect()));
    band.addRect(QRectF(rect().adjusted(focusLine, focusLine, -focusLine, -focusLine)));
    painter.drawPath(band);
}

void LineListView::select(qsizetype fromLine, qsizetype fromColumn, qsizetype toLine, qsizetype toColumn)
{
    m_anchor = { m_firstNumber + fromLine, fromColumn };
    m_caret = { m_firstNumber + toLine, toColumn };
    viewport()->update();
}

void LineListView::selectAll()
{
    if (m_lines.isEmpty())
        return;
    select(0, 0, m_lines.size() - 1, m_lines.last().size());
}

QString LineListView::selectedText() const
{
    const Place start = selectionStart();
    const Place end = selectionEnd();
    if (start == end)
        return {};
    // Within one line both ends cut the same string, so it cannot be put together from a tail and
    // a head as below.
    if (start.line == end.line)
        return lineAt(start).sliced(start.column, end.column - start.column);
    // For the lines ab, cd and ef, a selection from column 1 of the first to column 1 of the last
    // gives b, cd and e, joined by line breaks.
    QStringList parts { lineAt(start).sliced(start.column) };
    for (qint64 line = start.line + 1; line < end.line; ++line)
        parts.append(m_lines.at(line - m_firstNumber));
    parts.append(lineAt(end).first(end.column));
    return parts.join(u'\n');
}

void LineListView::copy() const
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

qsizetype LineListView::keptFrom(const QStringList& lines, qsizetype appended) const
{
    // The new list is expected to be the old one less its first lines, followed by at most `appended` new ones.
    const qsizetype kept = std::clamp(lines.size() - appended, qsizetype(0), m_lines.size());
    // Compares the end of the old list with the start of the new one. A single difference counts
    // as a full replacement: nothing is kept, and the old line numbers are not used again.
    const bool continues = std::equal(m_lines.end() - kept, m_lines.end(), lines.begin(), sameLine);
    return continues ? kept : 0;
}

void LineListView::keepSelectionOnShownLines()
{
    // What was selected of the dropped lines is gone; an empty list keeps no selection at all.
    const Place first { m_firstNumber, 0 };
    m_anchor = std::max(m_anchor, first);
    m_caret = std::max(m_caret, first);
    if (m_lines.isEmpty())
        m_anchor = m_caret = first;
}

void LineListView::updateScrollBars()
{
    QScrollBar* vertical = verticalScrollBar();
    // With 100 lines and 20 rows in view the top row runs from 0 to 80; a list that fits gives a
    // range of 0.
    vertical->setRange(0, int(std::max(qsizetype(0), m_lines.size() - rowsInView())));
    vertical->setPageStep(rowsInView());
    vertical->setSingleStep(1);
    // The font has a fixed pitch, so the longest line is the widest.
    const int characterWidth = fontMetrics().horizontalAdvance(u'M');
    // Worked out in 64 bits, because a very long line times the character width can exceed an int;
    // the result is clamped before it goes to the bar.
    const qint64 width = qint64(m_longest) * characterWidth + 2 * margin;
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(
        0, int(std::clamp(width - viewport()->width(), qint64(0), qint64(std::numeric_limits<int>::max()))));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(characterWidth);
    // New lines and resizes both pass through here, so the end stays in view through either.
    if (m_keepEndInView)
        vertical->setValue(vertical->maximum());
}

int LineListView::rowHeight() const
{
    return fontMetrics().lineSpacing();
}

int LineListView::rowsInView() const
{
    // Counts whole rows, and at least one, so a box too low for a row still has a page step. A
    // height of 164 with rows of 16 gives 10.
    return std::max(1, (viewport()->height() - margin) / rowHeight());
}

QPointF LineListView::rowOrigin(qsizetype row) const
{
    // With row 10 at the top and rows of 16, row 12 starts at 4 + 2 * 16 = 36. placeAt does the
    // reverse and has to change along with this.
    return QPointF(margin - horizontalScrollBar()->value(), margin + (row - topLine()) * rowHeight());
}

void LineListView::layOut(QTextLayout& layout, qsizetype row) const
{
    layout.setText(m_lines.at(row));
    layout.setFont(font());
    layout.beginLayout();
    // The line is given no width, so it takes the whole text without wrapping and every row has
    // the same height. Painting and placeAt share this layout, which makes a click land on the
    // character drawn there.
    layout.createLine();
    layout.endLayout();
}

void LineListView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    QTextLayout::FormatRange selected;
    selected.format.setBackground(palette().brush(QPalette::Highlight));
    selected.format.setForeground(palette().brush(QPalette::HighlightedText));
    const Place start = selectionStart();
    const Place end = selectionEnd();
    // One row more than fits whole, for the row cut off at the bottom edge.
    const qsizetype last = std::min(m_lines.size(), topLine() + rowsInView() + 1);
    for (qsizetype row = topLine(); row < last; ++row) {
        QTextLayout layout;
        layOut(layout, row);
        const qint64 number = m_firstNumber + row;
        QList<QTextLayout::FormatRange> selections;
        if (start != end && start.line <= number && number <= end.line) {
            selected.start = int(number == start.line ? start.column : 0);
            selected.length = int((number == end.line ? end.column : m_lines.at(row).size()) - selected.start);
            selections.append(selected);
        }
        layout.draw(&painter, rowOrigin(row), selections);
    }
}

void LineListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void LineListView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::MoveToStartOfDocument)) {
        // Triggering an action, unlike setting the value, emits actionTriggered, so these keys
        // also stop the view from following the end.
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event->matches(QKeySequence::MoveToEndOfDocument)) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
        // Pages and arrows scroll; anything else, such as Return, goes on to the sheet.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

LineListView::Place LineListView::placeAt(const QPoint& point) const
{
    // Without lines the clamp below would have an upper bound of -1, under its lower one.
    if (m_lines.isEmpty())
        return { m_firstNumber, 0 };
    // With row 10 at the top and rows of 16, a y of 40 gives 10 + 36 / 16 = 12. Points above or
    // below the text go to the nearest row that exists.
    const qsizetype row = std::clamp(topLine() + (point.y() - margin) / rowHeight(), qsizetype(0), m_lines.size() - 1);
    QTextLayout layout;
    layOut(layout, row);
    const int column = layout.lineAt(0).xToCursor(point.x() - rowOrigin(row).x());
    return { m_firstNumber + row, column };
}

void LineListView::moveCaret(const QPoint& point)
{
    m_caret = placeAt(point);
    viewport()->update();
}

void LineListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_selecting = true;
    moveCaret(event->position().toPoint());
    // With Shift the old anchor stays and the click extends the selection; otherwise the anchor
    // joins the caret, and nothing is selected until the mouse is dragged.
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = m_caret;
}

void LineListView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selecting)
        return;
    // Dragging past the top or the bottom scrolls on, a line at a time.
    const int y = event->position().toPoint().y();
    if (y < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (y > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Comes after the scrolling, because placeAt counts from the top line.
    moveCaret(event->position().toPoint());
}

void LineListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_selecting)
        return;
    m_selecting = false;
    offerSelection();
}

void LineListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_lines.isEmpty())
        return;
    const Place place = placeAt(event->position().toPoint());
    const QString& line = lineAt(place);
    qsizetype begin = place.column;
    qsizetype end = place.column;
    // In "run foo_1 now" a double click at column 6 selects columns 4 to 9. With no word character
    // on either side, the selection is empty.
    while (begin > 0 && inWord(line.at(begin - 1)))
        --begin;
    while (end < line.size() && inWord(line.at(end)))
        ++end;
    m_anchor = { place.line, begin };
    m_caret = { place.line, end };
    viewport()->update();
    // The release after a double click finds m_selecting unset and returns early, so the selection
    // is offered here.
    offerSelection();
}

void LineListView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copying = menu.addAction(tr("Copy"), this, &LineListView::copy);
    // Set once, as the menu opens. Lines can still be dropped while exec runs its event loop, and
    // copy checks the selection again.
    copying->setEnabled(selectionStart() != selectionEnd());
    menu.addAction(tr("Select All"), this, &LineListView::selectAll);
    menu.exec(event->globalPos());
}

void LineListView::offerSelection() const
{
    // Where the desktop has a selection clipboard, selected text can be pasted with the middle button.
    QClipboard* clipboard = QApplication::clipboard();
    // An empty selection leaves that clipboard alone, so a plain click does not wipe what was last
    // selected, here or in another program.
    if (clipboard->supportsSelection() && selectionStart() != selectionEnd())
        clipboard->setText(selectedText(), QClipboard::Selection);
}
