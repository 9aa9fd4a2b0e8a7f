#include "ui/LineTextBox.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace {

// Black at 6 % over the window's colour.
constexpr float tintOpacity = 0.06f;

// The desktop's fixed-pitch font at 11 on the type scale whose body text is 13.
QFont monospaced()
{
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

} // namespace

LineTextBox::LineTextBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(monospaced());
    QPalette colours = palette();
    colours.setColor(QPalette::Base, tinted(colours.color(QPalette::Window)));
    setPalette(colours);
}

void LineTextBox::showLines(const QStringList& lines, qsizetype appended)
{
    if (lines == m_shown)
        return;
    const qsizetype kept = keptFrom(lines, appended);
    const qsizetype dropped = m_shown.size() - kept;
    QScrollBar* bar = verticalScrollBar();
    const int dropLines = dropped < m_shown.size() ? document()->findBlockByNumber(int(dropped)).firstLineNumber()
                                                   : document()->lineCount();
    const int top = bar->value();
    dropFirstLines(dropped);
    appendLines(lines, kept);
    m_shown = lines;
    // The document's own adjustment keeps the top block's number, which now holds a later line.
    bar->setValue(std::max(0, top - dropLines));
}

qsizetype LineTextBox::keptFrom(const QStringList& lines, qsizetype appended) const
{
    // The new list is expected to be the old one less its first lines, followed by at most `appended` new ones.
    const qsizetype kept = std::clamp(lines.size() - appended, qsizetype(0), m_shown.size());
    const bool continues = std::equal(m_shown.end() - kept, m_shown.end(), lines.begin());
    return continues ? kept : 0;
}

void LineTextBox::dropFirstLines(qsizetype count)
{
    if (count == 0)
        return;
    QTextCursor cursor(document());
    if (count == m_shown.size())
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    else
        cursor.setPosition(document()->findBlockByNumber(int(count)).position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void LineTextBox::appendLines(const QStringList& lines, qsizetype from)
{
    if (from == lines.size())
        return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    const QString added = lines.sliced(from).join(u'\n');
    cursor.insertText(from > 0 ? u'\n' + added : added);
}
