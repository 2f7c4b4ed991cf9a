// The reader's compact document: every value and key as written, nesting kept, errors located.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Content.h"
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

// The document's values as nlohmann writes them: kinds show (1 and 1.0 dump apart), so a reader
// that gets a number's kind or a string's bytes wrong differs here.
std::string Dumped(const JsonDocument& document) { return document.root().ToJson().dump(); }
std::string Dumped(std::string_view text) { return nlohmann::ordered_json::parse(text).dump(); }

TEST(JsonDocument, ReadsWhatTheFullParserReads) {
  const std::string texts[] = {
      "0",
      "-0",
      "-0.0",
      "17",
      "-17",
      "18446744073709551615",
      "-9223372036854775808",
      "1.5e3",
      "2E-3",
      "1e+2",
      "0.1",
      "123456.789012345678",
      "4.9e-324",
      "1.7976931348623157e308",
      "1e-400",
      "99999999999999999999",
      "-99999999999999999999",  // past 64 bits: a float
      R"("")",
      R"("plain")",
      R"("esc \" \\ \/ \b \f \n \r \t")",
      R"("\u00e9\u4e2d\uD83D\uDE00")",
      "\"Grüße, 中文, 😀\"",
      "true",
      "false",
      "null",
      "[]",
      "{}",
      " \t\r\n[ 1 , [ ] , { } ]\n",
      R"({"a": {"b": [1, {"c": null}]}, "a": 2})",    // a repeated key is kept as written
      "\xEF\xBB\xBF{\"bom\": 1}",                     // a byte order mark
      std::string(512, '[') + std::string(512, ']'),  // as deep as a document may go
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_EQ(Dumped(JsonDocument::Parse(text)), Dumped(text));
  }
}

TEST(JsonDocument, InvalidTextFailsAtTheFullParsersOffset) {
  const std::string texts[] = {
      "",
      "   ",
      "{",
      "[1,]",
      "{\"a\":1,}",
      "{\"a\" 1}",
      "{a: 1}",
      "01",
      "1.",
      ".5",
      "1e",
      "-",
      "+1",
      "tru",
      "nul",
      "[true false]",
      "\"open",
      "\"bad \\x escape\"",
      "\"\\u12\"",
      "\"\\uDC00\"",
      "\"\\uD800 alone\"",
      "\"tab\there\"",
      "\"\xC0\xAF overlong\"",
      "\"\xED\xA0\x80 surrogate\"",
      "\"\xF4\x90\x80\x80 too high\"",
      "\"\xE2\x82 cut\"",
      "[1] 2",
      "{\"a\": [1,,2]}",
      "\xEF\xBB",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    size_t expected = 0;
    try {
      const auto read = nlohmann::ordered_json::parse(text);
      ADD_FAILURE() << "nlohmann reads it: " << read.dump();
    } catch (const nlohmann::json::parse_error& error) {
      expected = error.byte;
    }
    try {
      const JsonDocument read = JsonDocument::Parse(text);
      ADD_FAILURE() << "no error: " << Dumped(read);
    } catch (const JsonError& error) {
      EXPECT_EQ(error.byte(), expected);
      EXPECT_NE(std::string(error.what()).find("parse error"), std::string::npos) << error.what();
    }
  }
}

// The limits that keep every later stage (the loader, messages, tests) from running out of stack
// or memory: each is refused where the text passes it, with what was passed, however far it goes.
TEST(JsonDocument, TextPastALimitIsRefusedWhereItPassesIt) {
  const std::string longString(JsonDocument::kMaxStringBytes + 1, 'x');
  std::string manyItems = "[0";
  for (size_t i = 0; i < JsonDocument::kMaxItems; ++i) manyItems += ",0";
  manyItems += "]";
  std::string manyMembers = "{\"k0\":0";
  for (size_t i = 1; i <= JsonDocument::kMaxItems; ++i) manyMembers += ",\"k" + std::to_string(i) + "\":0";
  manyMembers += "}";
  std::string deepObjects;
  for (int i = 0; i < 100000; ++i) deepObjects += "{\"a\":";
  const struct {
    const char* name;
    std::string text;
    const char* says;
    size_t at;
  } cases[] = {
      {"ArraysOneTooDeep", std::string(513, '[') + std::string(513, ']'), "nested deeper than 512", 512},
      {"AHundredThousandArrays", std::string(100000, '['), "nested deeper than 512", 512},
      {"AHundredThousandObjects", deepObjects, "nested deeper than 512", 512 * 5},
      {"LongString", "[\"" + longString + "\"]", "a string of more than 65536 bytes", 2 + longString.size()},
      {"LongKey", "{\"" + longString + "\": 1}", "a string of more than 65536 bytes", 2 + longString.size()},
      {"LongList", manyItems, "a list of more than 100000 items", 1 + 2 * JsonDocument::kMaxItems},
      {"BigObject", manyMembers, "an object of more than 100000 members",
       manyMembers.rfind(",\"k100000\"") + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      JsonDocument::Parse(c.text);
      ADD_FAILURE() << "read";
    } catch (const JsonError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
      EXPECT_EQ(error.byte(), c.at);
    }
  }
  EXPECT_NO_THROW(JsonDocument::Parse("[\"" + std::string(JsonDocument::kMaxStringBytes, 'x') + "\"]"));
}

// The full parser stops at them; the reader keeps them, as written, for the field that gets one to
// say which it is.
TEST(JsonDocument, NumbersPastADoublesRangeAreKeptAsWritten) {
  const JsonDocument document = JsonDocument::Parse("[1e400, -2.5E+999, 1" + std::string(400, '0') + "]");
  const JsonIn& numbers = document.root();
  ASSERT_EQ(numbers.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(numbers[i].kind(), JsonIn::Kind::OutOfRange);
    EXPECT_TRUE(numbers[i].is_number());
    EXPECT_FALSE(numbers[i].is_number_integer());
    EXPECT_TRUE(std::isinf(numbers[i].number()));
  }
  EXPECT_LT(numbers[1].number(), 0);
  EXPECT_EQ(numbers[0].dump(), "1e400");
  EXPECT_EQ(numbers[1].dump(), "-2.5E+999");
}

TEST(JsonDocument, AValueInAMessageIsCutShortAtAWholeCharacter) {
  const JsonDocument document = JsonDocument::Parse("[\"" + std::string(300, 'x') + "\", \"ééééé\"]");
  const std::string shown = document.root().dump();
  EXPECT_EQ(shown.size(), 200u + 3);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_EQ(document.root()[1].dump(4), "\"\xC3\xA9...");  // not half of the second é
}

// Every file the game ships reads as the full parser reads it.
TEST(JsonDocument, ReadsEveryShippedFile) {
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content::Root())) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(Dumped(JsonDocument::Parse(text)), Dumped(text));
    ++files;
  }
  EXPECT_GT(files, 30u);
}

TEST(JsonDocument, SurvivesBeingMoved) {
  JsonDocument first = JsonDocument::Parse(R"({"a": [1, 2]})");
  JsonDocument moved = std::move(first);
  // Reads through the new owner only, so the nodes under root must have moved along with the
  // document.
  EXPECT_EQ(moved.root().find("a")->size(), 2u);
  EXPECT_EQ((*moved.root().find("a"))[1].integer(), 2);
}

}  // namespace
}  // namespace engine::testing
