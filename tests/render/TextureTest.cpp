// A painted picture makes its pixels only when they are first needed, and again after they were let go.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/render/Texture.hpp"

namespace {

TEST(PaintedTexture, PaintsWhenFirstReadAndAgainAfterItsPixelsWereLetGo) {
  int paints = 0;
  auto t = sb::Texture::Painted(2, 1, [&] {
    ++paints;
    return std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255};
  });
  EXPECT_EQ(paints, 0);
  // hasPixels is already true because a painter can supply them, while pixelsMade stays false
  // until something reads them.
  EXPECT_TRUE(t->hasPixels());
  EXPECT_FALSE(t->pixelsMade());
  // Four bytes to a pixel: x = 1 starts at byte 4, so its blue is byte 6, 255, read as 1.0.
  EXPECT_EQ(t->GetPixel(1, 0).b, 1.0f);
  EXPECT_EQ(t->pixels().size(), 8u);
  EXPECT_EQ(paints, 1) << "painted once, then read from memory";
  t->ReleasePixels();
  EXPECT_FALSE(t->pixelsMade());
  EXPECT_EQ(t->GetPixel(0, 0).r, 1.0f);
  EXPECT_EQ(paints, 2);
  const uint32_t version = t->version();
  // Pixels set by hand take the painter's place, so letting them go leaves nothing to make them
  // from.
  t->SetPixels(std::vector<uint8_t>(8, 0));
  t->ReleasePixels();
  EXPECT_FALSE(t->hasPixels()) << "pixels set by hand are not painted back";
  EXPECT_GT(t->version(), version);
  EXPECT_EQ(paints, 2);
}

TEST(PaintedTexture, WrongSizesAreRefused) {
  EXPECT_THROW(sb::Texture::Painted(0, 4, [] { return std::vector<uint8_t>(); }), std::invalid_argument);
  EXPECT_THROW(sb::Texture::Painted(4, 4, nullptr), std::invalid_argument);
  auto shortOne = sb::Texture::Painted(4, 4, [] { return std::vector<uint8_t>(4); });
  // The size of the painter's result can be checked only once it runs: 4 bytes came, 4 x 4 x 4 =
  // 64 are needed.
  EXPECT_THROW(shortOne->pixels(), std::runtime_error);
  EXPECT_FALSE(shortOne->pixelsMade());
}

}  // namespace
