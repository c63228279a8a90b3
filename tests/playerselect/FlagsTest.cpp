// The languages' flags are drawn at the size asked for, in their own colours where a child looks (the middle and a
// field), with a clear margin round them; a language without a flag of its own still gets a picture.
#include "art/Flags.hpp"

#include <gtest/gtest.h>

namespace {

struct Expect {
  float u, v;  // where in the flag (0..1 of the picture)
  float r, g, b;
};

bool Near(sb::Color c, const Expect& e) {
  constexpr float kTolerance = 0.16f;  // the gentle light across the cloth
  return std::abs(c.r - e.r) < kTolerance && std::abs(c.g - e.g) < kTolerance && std::abs(c.b - e.b) < kTolerance &&
         c.a > 0.95f;
}

TEST(Flags, EachLanguagesColoursAtEverySize) {
  struct Case {
    const char* code;
    std::vector<Expect> spots;
  };
  const Case cases[] = {
      // The union flag: the red cross in the middle, blue fields between the diagonals.
      {"en", {{0.5f, 0.5f, 0.85f, 0.12f, 0.2f}, {0.31f, 0.86f, 0.04f, 0.2f, 0.55f}}},
      // Red bands above and below, gold between.
      {"es", {{0.5f, 0.5f, 1.0f, 0.8f, 0.1f}, {0.5f, 0.88f, 0.8f, 0.1f, 0.14f}, {0.5f, 0.12f, 0.8f, 0.1f, 0.14f}}},
      // The blue cross left of the middle, white fields.
      {"fi", {{0.4f, 0.5f, 0.05f, 0.25f, 0.6f}, {0.8f, 0.8f, 0.98f, 0.98f, 1.0f}, {0.15f, 0.2f, 0.98f, 0.98f, 1.0f}}},
      // Another language: a globe on sky blue.
      {"sv", {{0.1f, 0.5f, 0.45f, 0.72f, 1.0f}}},
  };
  for (int px : {32, 100, 512}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.code) + " at " + std::to_string(px));
      auto sprite = art::FlagSprite(c.code, px);
      ASSERT_TRUE(sprite && sprite->texture());
      const sb::Texture& t = *sprite->texture();
      EXPECT_EQ(t.width(), px);
      EXPECT_NEAR(t.height(), px * 1.1 / 1.6, 1.0);
      for (const Expect& e : c.spots) {
        const sb::Color got = t.GetPixel(static_cast<int>(e.u * t.width()), static_cast<int>(e.v * t.height()));
        EXPECT_TRUE(Near(got, e)) << "at " << e.u << "," << e.v << ": " << got.r << " " << got.g << " " << got.b << " "
                                  << got.a;
      }
      EXPECT_LT(t.GetPixel(0, t.height() - 1).a, 0.05f) << "a clear margin at the corner";
    }
  }
  EXPECT_EQ(art::FlagSprite("fi", 100), art::FlagSprite("fi", 100)) << "made once per size";
}

}  // namespace
