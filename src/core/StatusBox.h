#pragma once

#include <QObject>
#include <QPointer>

class AppModel;

// Carries the engine installer's status texts to the model, without keeping the model alive.
class StatusBox : public QObject
{
    Q_OBJECT
public:
    explicit StatusBox(AppModel* model);

    // Callable from any thread; shows the text as the downloading step.
    void set(const QString& text);

private:
    QPointer<AppModel> m_model;
};
