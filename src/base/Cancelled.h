#pragma once

#include <exception>

// The user stopped the work. It is an outcome of its own, never shown as a failure.
class Cancelled : public std::exception
{
public:
    const char* what() const noexcept override { return "Cancelled"; }
};
