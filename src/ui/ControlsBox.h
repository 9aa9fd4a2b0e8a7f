#pragma once

#include <QWidget>

class AppModel;
class QLabel;
class QVBoxLayout;

// The game's controls as the README lists them, one bullet line each, on a faintly tinted rounded panel.
class ControlsBox : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 10;

    explicit ControlsBox(AppModel& model, QWidget* parent = nullptr);

    // The lines shown below the heading, in order.
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showControls();

    AppModel& m_model;
    QVBoxLayout* m_column;
    QList<QLabel*> m_lines;
};
