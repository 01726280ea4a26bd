/*
 * Checks how console words become numbers and how a console line is cut into words. One table
 * holds the float and int verdict for each word, so 1e3 shows as a good float (1000) and a refused
 * int, and 2147483648, one past INT_MAX, fits a float alone.
 */
#include "platform/core/Console.h"

#include <gtest/gtest.h>

#include <climits>

using namespace eng;

namespace {

TEST(ConsoleTest, NumbersAreWholeWordsThatFit) {
  struct Case {
    const char* word;
    bool isFloat;
    float f;
    bool isInt;
    int i;
  } cases[] = {
      {"3", true, 3, true, 3},          {"-2.5", true, -2.5f, false, 0}, {"1e3", true, 1000, false, 0},
      {"", false, 0, false, 0},         {"3x", false, 0, false, 0},      {"nan", false, 0, false, 0},
      {"inf", false, 0, false, 0},      {"-infinity", false, 0, false, 0}, {"1e39", false, 0, false, 0},
      {"2147483647", true, 2147483647.f, true, INT_MAX}, {"2147483648", true, 2147483648.f, false, 0},
      {"-2147483649", true, -2147483649.f, false, 0},    {"99999999999999999999", true, 1e20f, false, 0},
  };
  for (const Case& c : cases) {
    // No row expects -7, so finding it afterwards proves that a refused conversion did not write
    // to its output.
    float f = -7;
    int i = -7;
    EXPECT_EQ(Console::toFloat(c.word, f), c.isFloat) << c.word;
    EXPECT_EQ(Console::toInt(c.word, i), c.isInt) << c.word;
    if (c.isFloat) {
      EXPECT_FLOAT_EQ(f, c.f) << c.word;
    } else {
      EXPECT_EQ(f, -7) << "a refused word leaves the value alone: " << c.word;
    }
    if (c.isInt) {
      EXPECT_EQ(i, c.i) << c.word;
    } else {
      EXPECT_EQ(i, -7) << c.word;
    }
  }
}

TEST(ConsoleTest, WordsSplitOnSpacesAndKeepQuotedText) {
  // The quotes group the words but are dropped from the result, and the double space before x
  // yields no empty word.
  EXPECT_EQ(Console::split(R"(expect_exists "Main Camera"  x)"), (Console::Args{"expect_exists", "Main Camera", "x"}));
}

}  // namespace
