#pragma once

#include "base/SetupError.h"

// A final HTTP status that is not the file, with the sentence the user reads; the status tells whether a retry may
// mend it.
class HttpStatusError : public SetupError
{
public:
    HttpStatusError(int status, const QString& host);

    int status;
};
