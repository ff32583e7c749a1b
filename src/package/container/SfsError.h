// The one error type of the container. Its text is the exact message the
// container reports ("Class.Method - text"), so callers and tests compare it
// as it is.
#pragma once

#include <stdexcept>
#include <string>

class ESFSError : public std::runtime_error {
public:
    explicit ESFSError(const std::string& message) : std::runtime_error(message) {}
};
