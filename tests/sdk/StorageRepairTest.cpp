// A damaged storage file keeps what still reads, the installation id above all, and says so once;
// logs show the record without its identifiers.
#include <algorithm>

#include "RuntimeInfoManager.h"
#include "SdkFixture.h"
#include "Storage.h"
#include "engine/core/Log.h"

using sdk::Zarvek;

namespace sdktest {
namespace {

constexpr const char* kStoragePath = "/data/zarvek.json";
// The last four characters, 7e3a, are what the masked log lines further down are expected to show.
constexpr const char* kId = "0d4c1a2e-77b3-4f10-9a55-2c8e6b1f7e3a";

// Works on the whole captured log, so a count of 1 means the text appears once between the start
// and end of the capture.
int CountLines(const std::string& text, const std::string& needle) {
  int count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

// One damaged file together with what must survive it. The text is a std::string so that it can
// carry zero bytes.
struct DamagedStorage {
  const char* name;
  std::string text;
  std::string keptId;  // empty: a new installation id is made
  bool consent;        // consetWasGranted as read
  const char* logged;  // part of the one warning line
};
void PrintTo(const DamagedStorage& c, std::ostream* os) { *os << c.name; }

class StorageRepairTest : public SdkTest, public ::testing::WithParamInterface<DamagedStorage> {};

TEST_P(StorageRepairTest, KeepsWhatReadsKeepsTheOriginalAsBadAndSaysSoOnce) {
  const DamagedStorage& c = GetParam();
  // The file has to be in the world before Start, since storage is read during initialization.
  world.files[kStoragePath] = c.text;
  engine::BeginLogCapture();
  Start();
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 1));
  const std::string log = engine::EndLogCapture();
  // The fake device hands out world.newId when no stored id can be kept, so every case has one
  // exact id to expect.
  const std::string expectedId = c.keptId.empty() ? world.newId : c.keptId;
  EXPECT_EQ(Zarvek::runtimeInfo()->idfv, expectedId);
  EXPECT_EQ(sdk::Storage::instance().consetWasGranted, c.consent);
  // The copy set aside must match the damaged text byte for byte; at() throws, and so fails the
  // test, if no copy was made.
  EXPECT_EQ(world.files.at(std::string(kStoragePath) + ".bad"), c.text);
  EXPECT_EQ(CountLines(log, "warning: Zarvek storage"), 1) << log;
  EXPECT_NE(log.find(c.logged), std::string::npos) << log;
  // Neither a kept id nor a newly made one may appear in full in the log.
  EXPECT_EQ(log.find(expectedId), std::string::npos) << "the installation id reached the log";
}

// TornAfterTheId breaks off inside the consent value, so the id before the break is recovered
// while consent falls back to false. In WrongTypesAroundAGoodId only "g" is bad, as "h" holds a
// number, hence the count of 1 entry. IdOfTheWrongType shows the reverse: the id is replaced, yet
// the good consent value is kept. MegabyteId is 1 << 20 characters, the 1048576 bytes the log
// reports in place of the id. RandomBytes passes its length of 8 because the text contains zero
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, StorageRepairTest,
    ::testing::Values(
        DamagedStorage{"TornAfterTheId", std::string(R"({"idfv":")") + kId + R"(","consetWasGranted":tr)",
                       kId, false, "not a JSON object"},
        DamagedStorage{"WrongTypesAroundAGoodId",
                       std::string(R"({"idfv":")") + kId +
                           R"(","consetWasGranted":true,"rateAppPopupWasShowed":"yes",)"
                           R"("adsGroupPeriodImpressions":{"g":"two","h":3}})",
                       kId, true,
                       "rateAppPopupWasShowed is not true or false; 1 entry of adsGroupPeriodImpressions"},
        DamagedStorage{"IdOfTheWrongType", R"({"idfv":12345,"consetWasGranted":true})", "", true,
                       "idfv is not a string"},
        DamagedStorage{"MegabyteId", R"({"idfv":")" + std::string(1 << 20, 'a') + R"("})", "", false,
                       "not an installation id (1048576 bytes)"},
        DamagedStorage{"IdWithControlCharacters", R"({"idfv":"ab\u0000\ncd"})", "", false,
                       "not an installation id"},
        DamagedStorage{"Array", "[1,2]", "", false, "not a JSON object"},
        DamagedStorage{"RandomBytes", std::string("\x89PNG\0\0\x1a\n", 8), "", false, "not a JSON object"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(SdkTest, StorageLogLinesMaskIdentifiersAndStayShort) {
  // A large but valid file: thirty thousand groups, most of a megabyte.
  std::string groups;
  // A comma goes before every entry but the first, giving "group0":1,"group1":1 and so on up to
  // group29999.
  for (int i = 0; i < 30000; ++i)
    groups += (i ? ",\"" : "\"") + std::string("group") + std::to_string(i) + "\":1";
  world.files[kStoragePath] =
      std::string(R"({"idfv":")") + kId + R"(","adsGroupPeriodEnds":{)" + groups + "}}";
  engine::BeginLogCapture();
  Start();
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 1));
  // Saves explicitly while the log is still captured, so that the saving line can be checked as
  // well as the loading one.
  sdk::Storage::instance().save();
  const std::string log = engine::EndLogCapture();
  EXPECT_EQ(log.find(kId), std::string::npos);
  // This also matches longer names such as group70 or group7123, so one search covers thousands of
  // the groups.
  EXPECT_EQ(log.find("group7"), std::string::npos);
  EXPECT_NE(
      log.find(
          "Loaded Zarvek storage config /data/zarvek.json {idfv ***7e3a, consent false, rate popup false, "
          "30000 group period(s)}"),
      std::string::npos)
      << log.substr(0, 2000);
  EXPECT_NE(log.find("Saving Zarvek storage config to /data/zarvek.json {idfv ***7e3a"), std::string::npos);
  size_t longest = 0;
  // Finds the longest line. When the last line has no newline, end becomes the log's size and the
  // next start lies past it, which ends the loop.
  for (size_t start = 0, end; start < log.size(); start = end + 1) {
    end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    longest = std::max(longest, end - start);
  }
  // Thirty thousand group names would far exceed this limit, so the log may give only their
  // number.
  EXPECT_LT(longest, 400u);
}

TEST_F(SdkTest, AnUnreadableStorageFileIsKeptAsBadBeforeTheNewIdIsSaved) {
  world.files[kStoragePath] = std::string(R"({"idfv":")") + kId + R"("})";
  // The fake store now refuses to read this path although the text is still there, unlike a file
  // that does not exist. Setting the file aside moves the text and clears the mark.
  world.unreadable.insert(kStoragePath);
  Start();
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 1));
  EXPECT_EQ(Zarvek::runtimeInfo()->idfv, world.newId);
  // This fixes the order of steps: had the new id been saved first, it would have overwritten the
  // old text, and the copy could no longer hold the original id.
  EXPECT_EQ(world.files.at(std::string(kStoragePath) + ".bad"), std::string(R"({"idfv":")") + kId + R"("})");
}

TEST_F(SdkTest, AnEmptyStorageFileIsReplacedWithOneLineAndNothingToKeep) {
  world.files[kStoragePath] = "";
  engine::BeginLogCapture();
  Start();
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 1));
  const std::string log = engine::EndLogCapture();
  EXPECT_EQ(CountLines(log, "warning: Zarvek storage"), 1) << log;
  // Uses count because the entry is expected to be absent, and at() would throw.
  EXPECT_EQ(world.files.count(std::string(kStoragePath) + ".bad"), 0u);
  EXPECT_EQ(Zarvek::runtimeInfo()->idfv, world.newId);
}

}  // namespace
}  // namespace sdktest
