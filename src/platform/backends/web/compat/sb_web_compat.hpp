// Included first in every file of the browser build. The C++ library of that toolchain lacks a few C++20
// pieces the game uses: std::bit_cast, and std::from_chars / std::to_chars for floats. These stand in for them,
// with the standard's behaviour, so the game's code stays the same in both builds.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

namespace std {

// A float read as from_chars reads it: no leading blanks or '+', the longest prefix that is a number.
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n')
    return {first, errc::invalid_argument};
  char buf[128];
  const size_t n = static_cast<size_t>(last - first) < sizeof buf - 1 ? static_cast<size_t>(last - first) : sizeof buf - 1;
  memcpy(buf, first, n);
  buf[n] = 0;
  char* end = nullptr;
  const float v = strtof(buf, &end);
  if (end == buf) return {first, errc::invalid_argument};
  if (std::isinf(v) && !(end - buf >= 3 && (buf[end - buf - 1] == 'f' || buf[end - buf - 1] == 'F' ||
                                             buf[end - buf - 1] == 'y' || buf[end - buf - 1] == 'Y')))
    return {first + (end - buf), errc::result_out_of_range};
  value = v;
  return {first + (end - buf), errc()};
}

// The shortest text that reads back as the same float, as to_chars gives it.
inline to_chars_result to_chars(char* first, char* last, float value) {
  char buf[64];
  int len = 0;
  for (int precision = 1; precision <= 9; ++precision) {
    len = snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
    if (strtof(buf, nullptr) == value || std::isnan(value)) break;
  }
  if (len < 0 || len > last - first) return {last, errc::value_too_large};
  memcpy(first, buf, static_cast<size_t>(len));
  return {first + len, errc()};
}

}  // namespace std
