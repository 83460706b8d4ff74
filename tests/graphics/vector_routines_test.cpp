// Every vector routine of the surface against its scalar twin, over lengths
// 0 to 64 at every alignment within a vector, with guards on both sides that
// no store may touch: the pixel fills (SSE2, AVX2 where the processor has it,
// and the dispatcher) and the max- and min-plus passes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "graphics/instruction_set.h"
#include "graphics/pixel_fill.h"
#include "graphics/shape_passes.h"

namespace {

using graphics::Pixel;
using graphics::raster::i64;

constexpr int kMaxLength = 64;
constexpr int kGuard = 16;
constexpr int kAlignments = 8;  // 32 bytes of 4-byte values

bool HasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// A buffer whose element `kGuard + offset` starts `offset` values past a
// 32-byte boundary.
template <typename T>
struct Guarded {
  std::vector<T> storage = std::vector<T>(kMaxLength + 2 * kGuard + 2 * kAlignments);
  T* base() {
    auto p = reinterpret_cast<std::uintptr_t>(storage.data());
    return reinterpret_cast<T*>((p + 31) & ~std::uintptr_t(31));
  }
  // The values from base(): the guards, the routine's run and what lies
  // between.
  std::vector<T> Window() { return std::vector<T>(base(), base() + kMaxLength + 2 * kGuard + kAlignments); }
};

using Fill = void (*)(Pixel*, std::size_t, Pixel);

struct FillCase {
  const char* name;
  Fill fill;
  int minLength;  // the routine's stated precondition
  bool needsAvx2;
};

TEST(VectorRoutines, FillsEqualTheScalarFill) {
  std::vector<FillCase> cases = {{"SSE2", graphics::raster::FillPixelsSse, 0, false},
                                 {"dispatched", graphics::raster::FillPixels, 0, false}};
#if defined(__x86_64__) && defined(__GNUC__)
  cases.push_back({"AVX2", graphics::raster::FillPixelsAvx2, 8, true});
#endif
  for (const FillCase& c : cases) {
    if (c.needsAvx2 && !HasAvx2()) continue;
    for (int offset = 0; offset < kAlignments; ++offset) {
      for (int n = c.minLength; n <= kMaxLength; ++n) {
        Guarded<Pixel> want, got;
        for (Guarded<Pixel>* g : {&want, &got}) std::fill(g->storage.begin(), g->storage.end(), 0xDEADBEEFu);
        graphics::raster::FillPixelsScalar(want.base() + kGuard + offset, std::size_t(n), 0xFF123456u);
        c.fill(got.base() + kGuard + offset, std::size_t(n), 0xFF123456u);
        ASSERT_EQ(got.Window(), want.Window()) << c.name << ", " << n << " pixels at offset " << offset;
      }
    }
  }
}

using Pass = void (*)(std::int32_t*, const std::int32_t*, i64, std::int32_t);

struct PassCase {
  const char* name;
  Pass pass;
  Pass twin;
  bool needsAvx2;
};

TEST(VectorRoutines, PassesEqualTheScalarPasses) {
  using namespace graphics::raster;
  std::vector<PassCase> cases = {{"SSE2 max", ShiftedSse<true>, ShiftedScalar<true>, false},
                                 {"SSE2 min", ShiftedSse<false>, ShiftedScalar<false>, false}};
#if defined(__x86_64__) && defined(__GNUC__)
  cases.push_back({"AVX2 max", ShiftedAvx2<true>, ShiftedScalar<true>, true});
  cases.push_back({"AVX2 min", ShiftedAvx2<false>, ShiftedScalar<false>, true});
#endif
  std::mt19937 rng(31);
  // Values as the ellipse gives them: columns near the raster, and the
  // "no path" markers.
  auto value = [&]() -> std::int32_t {
    switch (rng() % 6) {
      case 0: return 1 << 29;
      case 1: return -(1 << 29);
      default: return std::int32_t(rng() % 2000) - 1000;
    }
  };
  for (const PassCase& c : cases) {
    if (c.needsAvx2 && !HasAvx2()) continue;
    for (int offset = 0; offset < kAlignments; ++offset) {
      for (int n = 0; n <= kMaxLength; ++n) {
        for (int trial = 0; trial < 4; ++trial) {
          Guarded<std::int32_t> src, want, got;
          for (auto& v : src.storage) v = value();
          for (auto& v : want.storage) v = value();
          std::copy(want.base(), want.base() + kMaxLength + 2 * kGuard + kAlignments, got.base());
          const std::int32_t add = std::int32_t(rng() % 101) - 50;
          // Source and destination at different alignments, as the passes
          // take them.
          const int srcOffset = (offset + trial) % kAlignments;
          c.twin(want.base() + kGuard + offset, src.base() + kGuard + srcOffset, n, add);
          c.pass(got.base() + kGuard + offset, src.base() + kGuard + srcOffset, n, add);
          ASSERT_EQ(got.Window(), want.Window()) << c.name << ", " << n << " values at offset " << offset;
        }
      }
    }
  }
}

}  // namespace
