#pragma once

#include <QWidget>

class AppModel;
class QLabel;

// The game's name, tagline and licence line, centred under the banner and wrapped to its width; follows the model's
// project description.
class TitleBlock : public QWidget
{
    Q_OBJECT
public:
    explicit TitleBlock(AppModel& model, QWidget* parent = nullptr);

private:
    void showProject();

    AppModel& m_model;
    QLabel* m_name;
    QLabel* m_tagline;
    QLabel* m_licence;
};
