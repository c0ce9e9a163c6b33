// Thrown inside the scene builder when a file is inconsistent; caught before it leaves the reader.
#pragma once

#include <stdexcept>
#include <string>

namespace fbxscene {

class Refusal : public std::runtime_error {
public:
    explicit Refusal(const std::string& reason) : std::runtime_error(reason) {}
};

} // namespace fbxscene
