#pragma once

#include "core/AppState.h"
#include "core/FailureReport.h"
#include "project/ProjectInfo.h"

#include <QObject>
#include <QString>
#include <optional>

// What the window shows of the launcher's work: the state, the step, the progress line, the failure report and the
// game's description. Observers hear of a property only when its value really changes.
class ViewState : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    AppState state() const { return m_state; }
    QString stepText() const { return m_stepText; }
    std::optional<double> progress() const { return m_progress; }
    QString detail() const { return m_detail; }
    std::optional<FailureReport> failure() const { return m_failure; }
    ProjectInfo info() const { return m_info; }

    bool gameRunning() const { return m_state.is(AppState::Kind::starting) || m_state.is(AppState::Kind::playing); }
    bool canCancel() const { return m_state.is(AppState::Kind::downloading) || m_state.is(AppState::Kind::settingUp); }

    void setState(AppState state);
    void setStepText(QString text);
    void setProgress(std::optional<double> fraction);
    void setDetail(QString text);
    void setFailure(std::optional<FailureReport> report);
    void setInfo(ProjectInfo info);
    // A step that begins: the state (carrying the text when it is a step of the setup) and the step text, with no
    // progress shown yet.
    void beginStep(AppState state, QString text, QString detail = {});
    // The resting state, with nothing under way.
    void rest(AppState state);

signals:
    void stateChanged();
    void stepTextChanged();
    void progressChanged();
    void detailChanged();
    void failureChanged();
    void infoChanged();

private:
    AppState m_state;
    QString m_stepText;
    std::optional<double> m_progress;
    QString m_detail;
    std::optional<FailureReport> m_failure;
    ProjectInfo m_info = ProjectInfo::placeholder();
};
