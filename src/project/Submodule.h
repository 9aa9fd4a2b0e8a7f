#pragma once

#include <QString>

// One add-on the repository declares: where it belongs (relative to the repository root) and where it comes from.
struct Submodule
{
    QString path;
    QString url;

    friend bool operator==(const Submodule&, const Submodule&) = default;
};
