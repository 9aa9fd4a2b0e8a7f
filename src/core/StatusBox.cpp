/*
 * Posts each status text to the main thread and applies it to the model there, unless the box or
 * the model is gone by then.
 */
#include "core/StatusBox.h"

#include "core/AppModel.h"
#include "core/MainThread.h"

StatusBox::StatusBox(AppModel* model)
    : m_model(model)
{ }

void StatusBox::set(const QString& text)
{
    MainThread::post(this, [box = QPointer<StatusBox>(this), text] {
        if (!box || !box->m_model)
            return;
        AppModel& model = *box->m_model;
        model.setStepText(text);
        model.setState(AppState::downloading(text));
        model.setProgress(std::nullopt);
    });
}
