#pragma once

#include <QPointer>

#include <functional>
#include <memory>

class CancelSource;

// One run's stop. The owner of the run trips it once (CancelSource::cancel); every step it was handed to sees it at
// its next check and can react at once (end a transfer, a wait or a process). Used on one thread.
class CancelToken
{
public:
    // A token that is never tripped, for work nobody cancels.
    CancelToken();

    bool isCancelled() const;
    // Throws Cancelled once the token is tripped.
    void throwIfCancelled() const;
    // Calls `react` when the token is tripped, or at once when it already is; never after `context` is gone.
    void onCancel(const QObject* context, std::function<void()> react) const;

private:
    friend class CancelSource;
    struct State;
    explicit CancelToken(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};

// Trips the tokens it hands out.
class CancelSource
{
public:
    CancelSource();

    CancelToken token() const;
    // Trips the token; later calls do nothing.
    void cancel();

private:
    CancelToken m_token;
};
