// The one seedable random source of the game.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 5489u) : gen_(seed) {}
  void Seed(uint32_t seed) { gen_.seed(seed); }
  // Uniform integer in [min, max); min when the range is empty.
  int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(gen_);
  }
  // Uniform float in [0, 1].
  float Value() { return std::uniform_real_distribution<float>(0.f, 1.f)(gen_); }

 private:
  std::mt19937 gen_;
};

}  // namespace engine
