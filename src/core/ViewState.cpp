/*
 * Holds what the view shows and emits a change signal only when a value really differs from the
 * stored one. The setters share one compare-and-assign helper, and the two combined functions call
 * them in turn.
 */
#include "core/ViewState.h"

namespace {

template<class T> bool assignChanged(T& field, T value)
{
    // Setting an equal value returns false, so repeated reports cause no signal.
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace

void ViewState::setState(AppState state)
{
    if (assignChanged(m_state, std::move(state)))
        emit stateChanged();
}

void ViewState::setStepText(QString text)
{
    if (assignChanged(m_stepText, std::move(text)))
        emit stepTextChanged();
}

void ViewState::setProgress(std::optional<double> fraction)
{
    if (assignChanged(m_progress, fraction))
        emit progressChanged();
}

void ViewState::setDetail(QString text)
{
    if (assignChanged(m_detail, std::move(text)))
        emit detailChanged();
}

void ViewState::setFailure(std::optional<FailureReport> report)
{
    if (assignChanged(m_failure, std::move(report)))
        emit failureChanged();
}

void ViewState::setInfo(ProjectInfo info)
{
    if (assignChanged(m_info, std::move(info)))
        emit infoChanged();
}

void ViewState::beginStep(AppState state, QString text, QString detail)
{
    // Each setter signals at once, so a slot connected directly to the state's signal still reads
    // the previous step's text, progress and detail.
    setState(std::move(state));
    setStepText(std::move(text));
    setProgress(std::nullopt);
    setDetail(std::move(detail));
}

void ViewState::rest(AppState state)
{
    setState(std::move(state));
    setStepText({});
    setProgress(std::nullopt);
    setDetail({});
}
