// The reader's compact document: every value and key as written, nesting kept, errors located.
#include <gtest/gtest.h>

#include "engine/core/JsonIn.h"

namespace engine::testing {
namespace {

TEST(JsonDocument, KeepsEveryValueKeyAndNestingAsWritten) {
  const JsonDocument document = JsonDocument::Parse(
      R"({"name": "Сʼ \"quoted\"", "n": [1, -2, 3.5, 18446744073709551615], "deep": {"a": [[], {}, [true, null]]}, "z": false})");
  const JsonIn& root = document.root();
  ASSERT_TRUE(root.is_object());
  // An ASSERT, since the lookups by index below make sense only with all four members there.
  ASSERT_EQ(root.size(), 4u);
  EXPECT_EQ(root.key(0), "name");
  EXPECT_EQ(root.key(3), "z");
  // The escaped quotes come back as plain quotes, and the letters outside ASCII come back
  // unchanged.
  EXPECT_EQ(root.find("name")->string(), "Сʼ \"quoted\"");
  const JsonIn& numbers = *root.find("n");
  ASSERT_EQ(numbers.size(), 4u);
  EXPECT_EQ(numbers[0].integer(), 1);
  EXPECT_EQ(numbers[1].get<int>(), -2);
  // 3.5 has to stay a number without passing as an integer.
  EXPECT_TRUE(numbers[2].is_number() && !numbers[2].is_number_integer());
  EXPECT_DOUBLE_EQ(numbers[2].number(), 3.5);
  // 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit value. A signed integer cannot
  // hold it and a double would round it, so it needs a kind of its own.
  EXPECT_TRUE(numbers[3].is_number_unsigned());
  EXPECT_EQ(numbers[3].get<unsigned long long>(), 18446744073709551615ull);
  const JsonIn& inner = *root.find("deep")->find("a");
  ASSERT_EQ(inner.size(), 3u);
  EXPECT_TRUE(inner[0].is_array() && inner[0].empty());
  EXPECT_TRUE(inner[1].is_object() && inner[1].empty());
  EXPECT_TRUE(inner[2][0].boolean());
  EXPECT_TRUE(inner[2][1].is_null());
  EXPECT_TRUE(inner[5].is_null());  // past the end reads as null
  EXPECT_EQ(root.find("missing"), nullptr);
  // Converts the tree directly and also through its dumped text; both must give the same result.
  EXPECT_EQ(root.ToJson(), nlohmann::ordered_json::parse(document.root().dump()));
}

TEST(JsonDocument, SurvivesBeingMoved) {
  JsonDocument first = JsonDocument::Parse(R"({"a": [1, 2]})");
  JsonDocument moved = std::move(first);
  // Reads through the new owner only, so the nodes under root must have moved along with the
  // document.
  EXPECT_EQ(moved.root().find("a")->size(), 2u);
  EXPECT_EQ((*moved.root().find("a"))[1].integer(), 2);
}

TEST(JsonDocument, InvalidTextThrowsWithTheOffset) {
  try {
    JsonDocument::Parse("{\"a\": [1,,2]}");
    FAIL() << "no error";
  } catch (const nlohmann::json::parse_error& error) {
    // Counted from one, the second comma is the tenth byte; counted from zero it is at 9. The
    // range accepts either way of counting and still pins the error to that spot.
    EXPECT_GE(error.byte, 8u);
    EXPECT_LE(error.byte, 10u);
  }
}

}  // namespace
}  // namespace engine::testing
