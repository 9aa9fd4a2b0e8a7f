#pragma once

#include <QAbstractScrollArea>
#include <QStringList>

class QTextLayout;

// A read-only, selectable view of text lines in the fixed-pitch font. It lays out only the rows in sight, so showing
// thousands of new lines costs no more than showing one. When the lines shown anew continue those shown before (the
// oldest dropped at the front, new ones added at the end), the rows in view and the selection stay on the same text:
// nothing scrolls by itself. A line around the box shows the keyboard focus.
class LineListView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit LineListView(QWidget* parent = nullptr);

    // `appended`: how many lines at most have been added at the end since the last call.
    void showLines(const QStringList& lines, qsizetype appended);
    const QStringList& lines() const { return m_lines; }
    // The index of the line at the top of the view.
    qsizetype topLine() const;
    // Shows the last lines, and keeps them in view as the box is laid out, until the user scrolls.
    void scrollToEnd();

    // From line `fromLine`, before column `fromColumn`, to line `toLine`, before column `toColumn`.
    void select(qsizetype fromLine, qsizetype fromColumn, qsizetype toLine, qsizetype toColumn);
    void selectAll();
    QString selectedText() const;
    // Puts the selected text on the clipboard; nothing when no text is selected.
    void copy() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // A place between two characters. Lines are numbered from the view's start, so a place stays with its text
    // while older lines are dropped.
    struct Place
    {
        qint64 line = 0;
        qsizetype column = 0;

        friend auto operator<=>(const Place&, const Place&) = default;
    };

    qsizetype keptFrom(const QStringList& lines, qsizetype appended) const;
    void keepSelectionOnShownLines();
    void updateScrollBars();
    void paintFocusLine();
    int rowHeight() const;
    int rowsInView() const;
    QPointF rowOrigin(qsizetype row) const;
    void layOut(QTextLayout& layout, qsizetype row) const;
    Place placeAt(const QPoint& point) const;
    void moveCaret(const QPoint& point);
    const QString& lineAt(const Place& place) const { return m_lines.at(place.line - m_firstNumber); }
    Place selectionStart() const { return std::min(m_anchor, m_caret); }
    Place selectionEnd() const { return std::max(m_anchor, m_caret); }
    void offerSelection() const;

    QStringList m_lines;
    // The number of the first line shown.
    qint64 m_firstNumber = 0;
    qsizetype m_longest = 0;
    Place m_anchor;
    Place m_caret;
    bool m_selecting = false;
    bool m_keepEndInView = false;
};
