// Exam time. The exam clock counts in units of 999 ms (a "second" is 999 ms,
// a minute 59 940 ms, an hour 3 596 400 ms); durations are differences of the
// 32-bit millisecond tick counter taken as unsigned values, so they stay right
// across the counter's wrap-around.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tiempo {

inline constexpr uint32_t kSegundo = 999;
inline constexpr uint32_t kMinuto = 59940;
inline constexpr uint32_t kHora = 3596400;

// Whole 999-ms seconds between two tick counts.
inline uint32_t Segundos(uint32_t ahora, uint32_t desde) { return (ahora - desde) / kSegundo; }

// "hh:mm:ss" of the exam clock for `transcurrido` ms since the clock started.
std::string TextoReloj(uint32_t transcurrido);

// The tick counter is a service so tests can move time.
using TickCounter = std::function<uint32_t()>;
// The real counter: milliseconds of a monotonic clock, truncated to 32 bits.
uint32_t TickCountDelSistema();

}  // namespace tiempo
