#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// A read-only, selectable box of monospaced text lines. When the lines shown anew continue those shown before (the
// oldest dropped at the front, new ones added at the end), only those ends of the document are edited: the user's
// selection stays on the same text, and the lines in view stay in view until they are dropped.
class LineTextBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit LineTextBox(QWidget* parent = nullptr);

    // `appended`: how many lines at most have been added at the end since the last call.
    void showLines(const QStringList& lines, qsizetype appended);
    const QStringList& shownLines() const { return m_shown; }

private:
    qsizetype keptFrom(const QStringList& lines, qsizetype appended) const;
    void dropFirstLines(qsizetype count);
    void appendLines(const QStringList& lines, qsizetype from);

    QStringList m_shown;
};
