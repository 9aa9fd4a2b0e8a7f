/*
 * Keeps the flag and the reactions in one State that all copies of a token share, so cancelling
 * the source reaches each copy it handed out. onCancel stores a reaction while the flag is down;
 * cancel raises the flag, empties the list and runs what was stored.
 */
#include "base/CancelToken.h"

#include "base/Cancelled.h"

#include <QList>

struct CancelToken::State
{
    struct Reaction
    {
        // Turns null when the object is destroyed, which marks the reaction as dead.
        QPointer<const QObject> context;
        std::function<void()> react;
    };

    bool cancelled = false;
    QList<Reaction> reactions;
};

CancelToken::CancelToken()
    : m_state(std::make_shared<State>())
{ }

CancelToken::CancelToken(std::shared_ptr<State> state)
    : m_state(std::move(state))
{ }

bool CancelToken::isCancelled() const
{
    return m_state->cancelled;
}

void CancelToken::throwIfCancelled() const
{
    if (m_state->cancelled)
        throw Cancelled();
}

void CancelToken::onCancel(const QObject* context, std::function<void()> react) const
{
    if (m_state->cancelled) {
        react();
        return;
    }
    // Reactions of steps that have ended go, so a long run does not gather them.
    m_state->reactions.removeIf([](const State::Reaction& reaction) { return !reaction.context; });
    m_state->reactions.append({ context, std::move(react) });
}

CancelSource::CancelSource()
    : m_token(std::make_shared<CancelToken::State>())
{ }

CancelToken CancelSource::token() const
{
    return m_token;
}

void CancelSource::cancel()
{
    CancelToken::State& state = *m_token.m_state;
    if (state.cancelled)
        return;
    // Set before the reactions run, so one that calls cancel again returns at the check above.
    state.cancelled = true;
    // Taken first: a reaction may add another, which then runs at once.
    const QList<CancelToken::State::Reaction> reactions = std::exchange(state.reactions, {});
    for (const CancelToken::State::Reaction& reaction : reactions) {
        // Tested just before each call, since an earlier reaction may have destroyed this context.
        if (reaction.context)
            reaction.react();
    }
}
