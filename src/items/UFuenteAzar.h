// Where the token-text items draw their random initial wordings from. The
// exam hands every item form one random source seeded at start-up; tests
// hand one built from a fixed seed, so the picks repeat from run to run.
// A model given none seeds one of its own from the clock.
#pragma once

#include <cstdint>
#include <random>

namespace reactivos {

class TFuenteAzar {
public:
    virtual ~TFuenteAzar() = default;
    // A whole number from 0 to n - 1; 0 when n is 0 or 1.
    virtual uint32_t Siguiente(uint32_t n) = 0;
};

// Mersenne twister draws, bounded from the raw 32-bit output so that a seed
// gives the same picks with every standard library.
class TFuenteAzarMT final : public TFuenteAzar {
public:
    explicit TFuenteAzarMT(uint32_t semilla) : generador_(semilla) {}
    uint32_t Siguiente(uint32_t n) override {
        if (n <= 1) return 0;
        // Rejection keeps every value equally likely.
        const uint32_t limite = UINT32_MAX - UINT32_MAX % n;
        uint32_t r;
        do r = static_cast<uint32_t>(generador_());
        while (r >= limite);
        return r % n;
    }

private:
    std::mt19937 generador_;
};

}  // namespace reactivos
