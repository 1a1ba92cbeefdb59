/*
 * Checks that UnscrambleRights undoes ScrambleRights at the same length, and that words of the
 * text cannot be found in the stored form.
 */
#include "access/scramble.h"

#include <gtest/gtest.h>

#include <string>

namespace zorw {
namespace {

TEST(Scramble, EveryLengthRoundTripsAndTheStoredFormHidesTheText) {
  std::string plain;
  for (int n = 0; n < 300; ++n) {
    // The factor 37 is odd, so the bytes run through all 256 values before repeating, while the
    // length grows from 1 to 300.
    plain.push_back(static_cast<char>(n * 37 + 11));
    const std::string stored = ScrambleRights(plain);
    ASSERT_EQ(stored.size(), plain.size());
    ASSERT_EQ(UnscrambleRights(stored), plain) << n;
  }
  const std::string text =
      "Admin\xFA"
      "secret\xFA"
      "Admin\xFA\xFB";
  const std::string stored = ScrambleRights(text);
  EXPECT_EQ(stored.find("Admin"), std::string::npos);
  EXPECT_EQ(stored.find("secret"), std::string::npos);
}

TEST(Scramble, EveryByteValueSurvives) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(UnscrambleRights(ScrambleRights(all)), all);
}

}  // namespace
}  // namespace zorw
