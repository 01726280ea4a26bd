/*
 * Checks the JSON layer from text to typed values: documents go through parseJson or
 * parseJsonLimited, and the read functions then pull members out with a default to fall back on.
 * Other cases build a document in memory, write it with dumpCompact and parse the text again. Bad
 * text must fail at the parse, while a badly typed member in good text must only cost that member
 * its value.
 */
#include "platform/io/Json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

using namespace eng;

namespace {

TEST(Json, CompactOrderedAndShortFloats) {
  // Members are written in the order they were added, so "b" must come before "a" in the expected
  // text.
  Json j = Json::object();
  j["b"] = 0.3f;
  j["a"] = 0.0191855f;
  j["count"] = 100;
  // A whole float keeps its ".0", which sets it apart from an integer such as count when the text
  // is read back.
  j["whole"] = 2.0f;
  j["neg"] = -1.5f;
  j["list"] = Json::array({1, 2});
  j["name"] = "x";
  EXPECT_EQ(dumpCompact(j), R"({"b":0.3,"a":0.0191855,"count":100,"whole":2.0,"neg":-1.5,"list":[1,2],"name":"x"})");
  auto back = parseJson(dumpCompact(j));
  ASSERT_TRUE(back);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(readFloat(*back, "a", 0)), std::bit_cast<std::uint32_t>(0.0191855f));
  EXPECT_EQ(readFloat(*back, "b", 0), 0.3f);
  EXPECT_TRUE((*back)["count"].is_number_integer());
}

TEST(Json, EveryFloatReadsBackBitExact) {
  // The fixed seed gives the same floats on each run, so a failure can be repeated.
  std::mt19937 rng(1234);
  int checked = 0;
  for (int i = 0; i < 5000; ++i) {
    // Random bits rather than random values reach both signs, the whole exponent range and
    // subnormal numbers.
    float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    if (!std::isfinite(f)) continue;
    Json j = {{"v", f}};
    std::string text = dumpCompact(j);
    auto back = parseJson(text);
    ASSERT_TRUE(back) << text;
    float g = (*back)["v"].get<float>();
    // Comparing bits is stricter than comparing values: 0.0 and -0.0 are equal as floats but
    // differ here.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(g), std::bit_cast<std::uint32_t>(f)) << text;
    ++checked;
  }
  // About one pattern in 256 is not finite, so some 20 of the 5000 are skipped. The bound shows
  // that the loop did not skip its way to a pass.
  EXPECT_GT(checked, 4500);
}

TEST(Json, NonFiniteAndBadTextStayValidJson) {
  Json j = Json::object();
  j["nan"] = std::numeric_limits<float>::quiet_NaN();
  j["inf"] = std::numeric_limits<float>::infinity();
  j["ninf"] = -std::numeric_limits<float>::infinity();
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // \xfe escape.
  j["bad"] = std::string("a\xff\xfe" "b");
  std::string text = dumpCompact(j);
  // Only the first 35 characters are compared; for the invalid bytes it is enough that the text
  // still parses.
  EXPECT_EQ(text.substr(0, 35), R"({"nan":null,"inf":null,"ninf":null,)");
  auto back = parseJson(text);
  ASSERT_TRUE(back) << text;
  EXPECT_EQ(readFloat(*back, "nan", 7.f), 7.f);
}

TEST(Json, NumbersPastTheFloatRangeRefuseTheDocument) {
  // Such a number would become an infinity in the game; the parser refuses the text instead.
  for (const char* text : {R"({"huge":1e999})", R"({"neg":-1e39})", R"([1e39])"}) {
    EXPECT_FALSE(parseJson(text)) << text;
    EXPECT_FALSE(parseJsonLimited(text)) << text;
  }
  // The largest float is still accepted, and a number too small for a float is not an error: 1e-50
  // becomes 0.
  auto j = parseJson(R"({"max":3.4028235e38,"tiny":1e-50})");
  ASSERT_TRUE(j);
  EXPECT_EQ(readFloat(*j, "max", 1.f), std::numeric_limits<float>::max());
  EXPECT_EQ(readFloat(*j, "tiny", 1.f), 0.f);
}

// Every reader against every JSON type: wrong types give the default and never throw.
TEST(Json, LenientReadersOnWrongTypes) {
  auto parsed = parseJson(R"({"s":"text","n":null,"t":true,"f":false,"i":42,"u":18446744073709551615,
      "neg":-3,"x":2.75,"o":{"a":1},"a":[1,2,3],"sa":["7"],"big":3000000000})");
  ASSERT_TRUE(parsed);
  const Json& j = *parsed;
  // This pass only proves that no reader throws; the values are checked one by one below.
  for (const char* key : {"s", "n", "t", "f", "i", "u", "neg", "x", "o", "a", "sa", "big", "missing"}) {
    SCOPED_TRACE(key);
    EXPECT_NO_THROW({
      readFloat(j, key, 0);
      readInt(j, key, 0);
      readInt64(j, key, 0);
      readBool(j, key, false);
      readString(j, key, "");
      readVec2(j, key, {});
      readFloatArray(j, key, 10);
      readIntArray(j, key, 10);
      readStringArray(j, key, 10);
      readByteArray(j, key, 10);
      readObject(j, key);
      readArray(j, key);
    });
  }
  EXPECT_EQ(readFloat(j, "s", 9.f), 9.f);
  EXPECT_EQ(readFloat(j, "n", 9.f), 9.f);
  EXPECT_EQ(readFloat(j, "o", 9.f), 9.f);
  EXPECT_EQ(readFloat(j, "i", 9.f), 42.f);
  EXPECT_EQ(readInt(j, "s", -1), -1);
  EXPECT_EQ(readInt(j, "x", -1), 2);  // a fraction is dropped
  EXPECT_EQ(readInt(j, "neg", 0), -3);
  EXPECT_EQ(readInt(j, "big", -1), -1);  // does not fit an int
  EXPECT_EQ(readInt64(j, "big", -1), 3000000000);
  EXPECT_EQ(readInt(j, "u", -1), -1);
  EXPECT_EQ(readInt64(j, "u", -1), -1);
  EXPECT_EQ(readInt(j, "t", -1), -1);
  EXPECT_TRUE(readBool(j, "t", false));
  EXPECT_FALSE(readBool(j, "f", true));
  // A number works as a bool: 42 reads as true against a default of false.
  EXPECT_TRUE(readBool(j, "i", false));
  EXPECT_TRUE(readBool(j, "s", true));   // default kept
  EXPECT_FALSE(readBool(j, "n", false));
  EXPECT_EQ(readString(j, "s"), "text");
  EXPECT_EQ(readString(j, "i", "d"), "d");
  EXPECT_EQ(readString(j, "missing", "d"), "d");
  EXPECT_EQ(readIntArray(j, "sa", 10), std::vector<int>{});
  // Elements are not converted: the string "7" is no 7 to the int reader.
  EXPECT_EQ(readStringArray(j, "sa", 10), std::vector<std::string>{"7"});
  EXPECT_EQ(readIntArray(j, "a", 10), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(readIntArray(j, "a", 2), (std::vector<int>{1, 2}));  // capped
  EXPECT_NE(readObject(j, "o"), nullptr);
  EXPECT_EQ(readObject(j, "a"), nullptr);
  EXPECT_EQ(readArray(j, "o"), nullptr);
  EXPECT_EQ(readInt(*readObject(j, "o"), "a", 0), 1);

  // Not an object at all.
  for (const Json& notObject : {Json(), Json(3), Json("s"), Json::array({1, 2})}) {
    // The container itself may have the wrong type; the readers then act as if the member were
    // missing.
    EXPECT_EQ(readFloat(notObject, "a", 4.f), 4.f);
    EXPECT_EQ(findMember(notObject, "a"), nullptr);
  }
}

TEST(Json, Vec2FromArrayOrObject) {
  auto j = parseJson(R"({"arr":[1.5,-2,9],"obj":{"y":4,"x":3,"z":1},"short":[1],"mixed":[1,"2"],"half":{"x":1}})");
  ASSERT_TRUE(j);
  // No input holds -7, so a result of def cannot be a half-read vector.
  const Vec2 def{-7, -7};
  // The third element is ignored. In the object form the names decide, not the order: "y" comes
  // first in the text, yet the result is (3, 4).
  EXPECT_EQ(readVec2(*j, "arr", def), Vec2(1.5f, -2.f));
  EXPECT_EQ(readVec2(*j, "obj", def), Vec2(3.f, 4.f));
  EXPECT_EQ(readVec2(*j, "short", def), def);
  EXPECT_EQ(readVec2(*j, "mixed", def), def);
  EXPECT_EQ(readVec2(*j, "half", def), def);
}

TEST(Json, ByteArrays) {
  std::vector<std::uint8_t> bytes{0, 1, 127, 128, 255};
  Json j = {{"b", byteArrayJson(bytes)}};
  EXPECT_EQ(dumpCompact(j), R"({"b":[0,1,127,128,255]})");
  EXPECT_EQ(readByteArray(j, "b", 10), bytes);
  // Five bytes against a cap of 4 are refused whole, whereas readIntArray cuts its list at the
  // cap.
  EXPECT_EQ(readByteArray(j, "b", 4), std::nullopt);
  // One bad element spoils the whole array. Plain casts would have turned 256 into 0 and -1 into
  // 255.
  for (const char* bad : {R"({"b":[1,256]})", R"({"b":[-1]})", R"({"b":[1.5]})", R"({"b":["1"]})", R"({"b":{}})"}) {
    auto p = parseJson(bad);
    ASSERT_TRUE(p);
    EXPECT_EQ(readByteArray(*p, "b", 10), std::nullopt) << bad;
  }
}

TEST(Json, LimitedParseRefusesSizeAndDepthFirst) {
  // nested(3) gives "[[[]]]". The default limit takes 64 levels and refuses the 65th.
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(parseJsonLimited(nested(64)));
  auto deep = parseJsonLimited(nested(65));
  EXPECT_FALSE(deep);
  EXPECT_NE(deep.message().find("deeper"), std::string::npos);
  // A million brackets: refused by the scan, long before any recursion.
  EXPECT_FALSE(parseJsonLimited(std::string(1000000, '['), {64u << 20, 64}));
  // Brackets inside strings, with escaped quotes, are text.
  std::string inString = R"({"s":")" + std::string(200, '[') + R"(\"[[[[", "t":[[1]]})";
  // Counted as brackets, the 204 in the string would break the depth limit; the real nesting is
  // three levels.
  auto s = parseJsonLimited(inString);
  ASSERT_TRUE(s) << s.message();
  // 200 brackets, one unescaped quote and four more brackets make 205.
  EXPECT_EQ(readString(*s, "s").size(), 205u);

  // The text is 7 bytes long, so a byte limit of 5 refuses it and a limit of exactly 7 lets it
  // through.
  EXPECT_FALSE(parseJsonLimited(R"({"a":1})", {5, 64}));
  EXPECT_TRUE(parseJsonLimited(R"({"a":1})", {7, 64}));
  EXPECT_FALSE(parseJsonLimited(R"({"a":)"));
  EXPECT_FALSE(parseJsonLimited(""));
  EXPECT_FALSE(parseJsonLimited("\"\xff\""));  // not UTF-8
}

}  // namespace
