#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QVarLengthArray>

// A label whose text wraps to the width it is given, and which remembers the heights it has worked out. Qt's layouts
// ask a wrapping label for the height at one width several times while a window is laid out (as the height and again
// as the least height, for each enclosing layout), and each answer lays the whole text out anew: at start-up that was
// a tenth of the work before the first frame. A height is kept only while everything it depends on stays the same.
class WrappingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WrappingLabel(QWidget* parent);
    WrappingLabel(const QString& text, QWidget* parent);

    int heightForWidth(int width) const override;

private:
    // What the height at a width depends on besides the width.
    struct Layout
    {
        QString text;
        QFont font;
        int dotsPerInch = 0;
        // The frame's width is among the contents margins.
        QMargins contents;
        int minimumWidth = 0;
        int margin = 0;
        int indent = 0;
        Qt::Alignment alignment;
        Qt::TextFormat format = Qt::AutoText;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool wraps = true;

        bool operator==(const Layout&) const = default;
    };
    Layout currentLayout() const;

    // Enough for the widths one layout pass tries; a label that is resized by hand starts over when it is full.
    static constexpr qsizetype keptHeights = 8;

    mutable Layout m_layout;
    mutable QVarLengthArray<std::pair<int, int>, keptHeights> m_heights;
};
