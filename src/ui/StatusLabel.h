#pragma once

#include "core/AppState.h"

#include <QString>

namespace StatusLabel {

// The short label of a state; the texts some states carry are shown elsewhere.
QString text(const AppState& state);

} // namespace StatusLabel
