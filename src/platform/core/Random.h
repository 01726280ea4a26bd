#pragma once
/// Process-wide random numbers: float ranges include both ends, int ranges exclude the top.
#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  /// Reseeds the generator (tests seed it for repeatable runs).
  static void seed(uint32_t s) { engine().seed(s); }
  /// Float in [lo, hi].
  static float range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    std::uniform_real_distribution<float> d(lo, std::nextafter(hi, hi + 1.f));
    return std::min(d(engine()), hi);
  }
  /// Int in [lo, hi); lo when the range is empty.
  static int range(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(engine());
  }
  /// Float in [0, 1].
  static float value() { return range(0.f, 1.f); }

 private:
  static std::mt19937& engine() {
    static std::mt19937 e(12345u);
    return e;
  }
};

}  // namespace eng
