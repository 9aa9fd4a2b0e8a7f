#pragma once

#include <QWidget>

class AppModel;
class QLabel;

// The launcher's one window; everything it shows comes from the model.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(AppModel& model, QWidget* parent = nullptr);

private:
    void showProject();
    void showState();

    AppModel& m_model;
    QLabel* m_name;
    QLabel* m_tagline;
    QLabel* m_status;
};
