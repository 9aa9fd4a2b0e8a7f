#pragma once

#include <exception>

// Thrown by the pipeline's own cancellation checks; never reported as a failure.
class Cancelled : public std::exception
{
public:
    const char* what() const noexcept override { return "Cancelled"; }
};
