/*
 * Keeps up to eight width and height pairs and hands them out again until something the height
 * depends on has changed. A change is noticed at the next question, by comparing a fresh snapshot
 * with the last one, so no setter has to be watched.
 */
#include "ui/WrappingLabel.h"

#include <algorithm>
#include <utility>

WrappingLabel::WrappingLabel(QWidget* parent)
    : WrappingLabel(QString(), parent)
{ }

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
}

int WrappingLabel::heightForWidth(int width) const
{
    Layout layout = currentLayout();
    if (!(layout == m_layout)) {
        m_layout = std::move(layout);
        m_heights.clear();
    }
    const auto kept = std::find_if(m_heights.cbegin(), m_heights.cend(),
                                   [width](const std::pair<int, int>& entry) { return entry.first == width; });
    if (kept != m_heights.cend())
        return kept->second;
    const int height = QLabel::heightForWidth(width);
    if (m_heights.size() == keptHeights)
        m_heights.clear();
    m_heights.append({ width, height });
    return height;
}

WrappingLabel::Layout WrappingLabel::currentLayout() const
{
    // The values fill Layout by position, so their order must match its members; swapped integers
    // would compile unnoticed.
    return { text(),   font(),      logicalDpiY(), contentsMargins(), minimumWidth(), margin(),
             indent(), alignment(), textFormat(),  layoutDirection(), wordWrap() };
}
