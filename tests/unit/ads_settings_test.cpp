// Settings of the simulated ad networks: the --ads-* flags and the driver's {"ads": {...}}.
#include <gtest/gtest.h>

#include "engine/ads/ads_settings.h"

namespace kelvora {
namespace {

TEST(AdsSettings, FillListSetsNetworksAndSingleFormats) {
  AdsSettings s;
  // Entries apply from left to right: corvex=0 turns all three formats off, then corvex.banner=1
  // turns one back on.
  s.applyFillList("corvex=0,vantis.rewarded=false,corvex.banner=1");
  EXPECT_TRUE(s.corvex.banner);
  EXPECT_FALSE(s.corvex.interstitial);
  EXPECT_FALSE(s.corvex.rewarded);
  EXPECT_TRUE(s.vantis.interstitial);
  EXPECT_FALSE(s.vantis.rewarded);
}

TEST(AdsSettings, BadFillListsAreRefused) {
  // In order: nothing at all, no value, an unknown value, an unknown network, an unknown format,
  // and an empty entry after the last comma.
  for (const char* bad : {"", "corvex", "corvex=maybe", "other=1", "vantis.video=1", "corvex=1,"}) {
    AdsSettings s;
    EXPECT_THROW(s.applyFillList(bad), AdsSettingsError) << bad;
  }
}

TEST(AdsSettings, JsonChangesOnlyTheKeysGiven) {
  AdsSettings s;
  // A network takes either one bool for all its formats or an object naming some. loadDelay is not
  // given and keeps its default of 0.5.
  s.applyJson({{"online", false}, {"fill", {{"corvex", false}, {"vantis", {{"interstitial", false}}}}}, {"adLength", 2}});
  EXPECT_FALSE(s.online);
  EXPECT_FALSE(s.corvex.rewarded);
  EXPECT_FALSE(s.vantis.interstitial);
  EXPECT_TRUE(s.vantis.rewarded);
  EXPECT_DOUBLE_EQ(s.adLength, 2);
  EXPECT_DOUBLE_EQ(s.loadDelay, 0.5);
}

TEST(AdsSettings, BadJsonIsRefusedAndChangesNothing) {
  const std::vector<nlohmann::json> bad = {
      {{"online", "no"}},
      {{"loadDelay", -1}},
      {{"adLength", 0}},
      {{"adLength", 1e9}},
      {{"fill", {{"corvex", 1}}}},
      {{"fill", {{"corvex", {{"video", true}}}}}},
      {{"fill", {{"other", true}}}},
      {{"speed", 2}},
      // the valid key before the bad one must not stick
      {{"adLength", 3}, {"online", 7}},
  };
  for (const auto& j : bad) {
    AdsSettings s;
    EXPECT_THROW(s.applyJson(j), AdsSettingsError) << j.dump();
    // Comparing with a default object shows that nothing was applied on the way to the error.
    EXPECT_EQ(s.toJson(), AdsSettings{}.toJson()) << j.dump();
  }
}

TEST(AdsSettings, FlagsBecomeSettings) {
  AdsFlags f;
  f.offline = true;
  f.fill = "vantis=0";
  f.delay = "0.25";
  f.length = "3";
  const AdsSettings s = f.settings();
  EXPECT_FALSE(s.online);
  EXPECT_FALSE(s.vantis.rewarded);
  EXPECT_TRUE(s.corvex.rewarded);
  EXPECT_DOUBLE_EQ(s.loadDelay, 0.25);
  EXPECT_DOUBLE_EQ(s.adLength, 3);

  // Each pair spoils one flag and leaves the other empty, so the refusal comes from that one
  // alone. The first pair spells out its type because the braced ones after it cannot be deduced.
  for (auto [delay, length] : {std::pair{"x", ""}, {"-1", ""}, {"", "0"}, {"", "2s"}}) {
    AdsFlags bad;
    bad.delay = delay;
    bad.length = length;
    EXPECT_THROW(bad.settings(), AdsSettingsError) << delay << " " << length;
  }
}

}  // namespace
}  // namespace kelvora
