// The exam's random source. The exam seeds one at start-up and hands it to
// the item forms through the item context; tests hand them one built from a
// fixed seed, so every pick repeats from run to run.
#pragma once

#include <cstdint>
#include <random>

namespace reactivos {

class TAzar {
public:
    virtual ~TAzar() = default;

    // A whole number from 0 to n - 1, every one equally likely; 0 when n is
    // 0 or 1 (nothing to choose from).
    virtual uint32_t Siguiente(uint32_t n) = 0;

    // A whole number from `desde` to `hasta`, both included; `desde` when
    // the range is empty or reversed.
    int Entre(int desde, int hasta);
};

// Mersenne twister (std::mt19937) draws. The bounded draw is done here from
// the generator's raw 32-bit output, not by a standard distribution, whose
// results differ between standard libraries: a seed gives the same picks on
// every platform.
class TAzarMT final : public TAzar {
public:
    explicit TAzarMT(uint32_t semilla) : generador_(semilla) {}
    uint32_t Siguiente(uint32_t n) override;

private:
    std::mt19937 generador_;
};

}  // namespace reactivos
