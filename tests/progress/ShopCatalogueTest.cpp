// The catalogue's prices and codes, and what buying and choosing do to the inventory kept in Skill.dat.
#include <gtest/gtest.h>

#include <array>

#include "rewards/ShopCatalogue.hpp"

namespace {

TEST(ShopCatalogue, PricesOfEveryKind) {
  EXPECT_EQ(shop::Prices(0, 0), (std::vector<int>{0, 20, 40, 50, 60, 70, 70, 70, 70, 70, 70, 70, 70, 100, 100}));
  EXPECT_EQ(shop::Prices(1, 10), (std::vector<int>{0, 30, 40, 50, 60, 70, 70, 70, 90, 100}));
  EXPECT_EQ(shop::Prices(2, 6), (std::vector<int>{0, 30, 40, 50, 60, 100}));
  EXPECT_EQ(shop::Prices(2, 3), (std::vector<int>{0, 30, 40}));  // a short list prices only what it has
  EXPECT_EQ(shop::StylePrice(8, 8), -1);
  EXPECT_EQ(shop::Code(1, 0, 3), 11003);
  EXPECT_EQ(shop::Code(2, 1, 0), 22000);
  EXPECT_EQ(shop::Code(2, 2, 4), 23004);
  EXPECT_EQ(shop::Code(0, 0, 3), 1003);
}

TEST(ShopCatalogue, StatesAreReadUpToTheFirstEmptySlot) {
  std::array<int32_t, 6> inv{21000, 11003, 0, 21005, 0, 0};
  EXPECT_EQ(shop::ItemCase(inv, 0, 0), 2);
  EXPECT_EQ(shop::ItemCase(inv, 0, 3), 1);
  EXPECT_EQ(shop::ItemCase(inv, 0, 5), 0);  // after the end of the list
  EXPECT_EQ(shop::InUse(inv, 0, 15), 0);
  EXPECT_EQ(shop::InUse(inv, 1, 10), 0);  // none in use: the first
  EXPECT_EQ(shop::FreeSlot(inv), 2);
}

TEST(ShopCatalogue, BuyingIsAllOrNothing) {
  struct Case {
    std::array<int32_t, 4> inv;
    int32_t stars;
    int key, price;
    shop::Purchase result;
    std::array<int32_t, 4> after;
    int32_t starsAfter;
  };
  const Case cases[] = {
      {{21000, 22000, 23000, 0}, 25, 1001, 20, shop::Purchase::Bought, {11000, 22000, 23000, 21001}, 5},
      {{21000, 22000, 23000, 0}, 19, 1001, 20, shop::Purchase::TooDear, {21000, 22000, 23000, 0}, 19},
      {{21000, 22000, 23000, 11001}, 99, 1002, 20, shop::Purchase::NoRoom, {21000, 22000, 23000, 11001}, 99},
      {{21000, 11001, 0, 0}, 99, 1001, 20, shop::Purchase::AlreadyOwned, {21000, 11001, 0, 0}, 99},
      // A new player's empty inventory: the first style for 0 stars is recorded in use.
      {{0, 0, 0, 0}, 0, 1000, 0, shop::Purchase::Bought, {21000, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto inv = c.inv;
    int32_t stars = c.stars;
    EXPECT_EQ(shop::Buy(inv, stars, c.key, c.price), c.result);
    EXPECT_EQ(inv, c.after);
    EXPECT_EQ(stars, c.starsAfter);
  }
}

TEST(ShopCatalogue, ChoosingAnOwnedStyleSwapsTheOneInUseOfItsKindOnly) {
  std::array<int32_t, 6> inv{21000, 22000, 23000, 11004, 12002, 0};
  EXPECT_TRUE(shop::PutInUse(inv, 1004, false));
  EXPECT_EQ(inv, (std::array<int32_t, 6>{11000, 22000, 23000, 21004, 12002, 0}));
  // Twice the same: nothing more changes, nothing is added.
  EXPECT_TRUE(shop::PutInUse(inv, 1004, true));
  EXPECT_EQ(inv, (std::array<int32_t, 6>{11000, 22000, 23000, 21004, 12002, 0}));
  EXPECT_TRUE(shop::PutInUse(inv, 2002, false));
  EXPECT_EQ(inv, (std::array<int32_t, 6>{11000, 12000, 23000, 21004, 22002, 0}));
}

}  // namespace
