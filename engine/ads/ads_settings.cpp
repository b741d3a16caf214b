/*
 * Turns command-line text and JSON into checked ad settings, throwing an error that names the
 * offending option or key. Both routes share the network and format lookups and one range check
 * for durations. AdsFlags::settings starts from the defaults and replaces what was given, while
 * applyJson edits a copy of the current settings and stores it once everything has passed. The
 * object from toJson has the shape applyJson reads, so a dump can be applied again; the Vantis
 * placements are not part of it.
 */
#include "engine/ads/ads_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelvora {

namespace {

// Upper limit for both durations. The error text in checkSeconds spells the number out, so change
// the two together.
constexpr double kMaxSeconds = 3600;

// Matching is exact and case-sensitive: "True" throws, and so does the empty value in "corvex=".
bool parseBool(std::string_view text, std::string_view what) {
  if (text == "1" || text == "true" || text == "on") return true;
  if (text == "0" || text == "false" || text == "off") return false;
  throw AdsSettingsError(std::string(what) + ": \"" + std::string(text) + "\" is not 1, 0, true or false");
}

// Writes `out` only on a match; callers pass an uninitialised variable and must not read it after
// false.
bool parseFormat(std::string_view text, AdFormat& out) {
  if (text == "banner") out = AdFormat::Banner;
  else if (text == "interstitial") out = AdFormat::Interstitial;
  else if (text == "rewarded") out = AdFormat::Rewarded;
  else return false;
  return true;
}

// The reference points into `s`, so writing through it changes those settings directly.
AdFill& network(AdsSettings& s, std::string_view name, std::string_view what) {
  if (name == "corvex") return s.corvex;
  if (name == "vantis") return s.vantis;
  throw AdsSettingsError(std::string(what) + ": unknown network \"" + std::string(name) + "\" (corvex or vantis)");
}

void setAll(AdFill& fill, bool on) { fill.banner = fill.interstitial = fill.rewarded = on; }

// The finite test comes first because NaN would slip through every comparison after it. With
// allowZero false, 0 throws and 3600 passes.
double checkSeconds(double s, const std::string& what, bool allowZero) {
  if (!std::isfinite(s) || s < 0 || (!allowZero && s == 0) || s > kMaxSeconds)
    throw AdsSettingsError(what + " must be " + (allowZero ? ">= 0" : "> 0") + " and at most 3600 seconds");
  return s;
}

double seconds(const nlohmann::json& v, const char* key, bool allowZero) {
  const std::string what = std::string("ads: \"") + key + "\"";
  if (!v.is_number()) throw AdsSettingsError(what + " needs a number of seconds");
  return checkSeconds(v.get<double>(), what, allowZero);
}

// strtod stops at the first character it cannot use, so the end pointer must reach the end of the
// text: "2.5" passes, "5s" does not. Empty text needs its own test, since there the end pointer
// already matches. "nan" and "inf" do parse and are left for checkSeconds to reject.
double flagSeconds(const std::string& text, const char* flag, bool allowZero) {
  char* end = nullptr;
  const double s = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size())
    throw AdsSettingsError(std::string(flag) + ": \"" + text + "\" is not a number of seconds");
  return checkSeconds(s, flag, allowZero);
}

}  // namespace

// These words must match the ones parseFormat reads, or a dumped fill could not be applied again.
const char* adFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "?";
}

bool& AdFill::of(AdFormat format) {
  return format == AdFormat::Banner ? banner : format == AdFormat::Interstitial ? interstitial : rewarded;
}

// The cast only lets the other overload do the lookup; the result is copied out as a bool and
// nothing is written.
bool AdFill::of(AdFormat format) const { return const_cast<AdFill&>(*this).of(format); }

// Items apply from left to right and later ones win: "corvex=0,corvex.rewarded=1" leaves Corvex
// filling rewarded ads alone. An empty item throws, so neither an empty list nor a trailing comma
// is accepted.
void AdsSettings::applyFillList(std::string_view list) {
  const std::string_view what = "--ads-fill";
  size_t start = 0;
  while (start <= list.size()) {
    // Without a further comma the item runs to the end of the list, and start then moves past the
    // size and ends the loop. For "corvex=1,vantis=0" (17 characters) start goes 0, 9, 18.
    const size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view item = list.substr(start, comma - start);
    start = comma + 1;
    const size_t eq = item.find('=');
    if (eq == std::string_view::npos)
      throw AdsSettingsError(std::string(what) + ": \"" + std::string(item) + "\" needs network=1 or network.format=0");
    const std::string_view target = item.substr(0, eq);
    const bool on = parseBool(item.substr(eq + 1), what);
    const size_t dot = target.find('.');
    AdFill& fill = network(*this, target.substr(0, dot), what);
    if (dot == std::string_view::npos) {
      setAll(fill, on);
    } else {
      AdFormat format;
      if (!parseFormat(target.substr(dot + 1), format))
        throw AdsSettingsError(std::string(what) + ": unknown format \"" + std::string(target.substr(dot + 1)) +
                               "\" (banner, interstitial or rewarded)");
      fill.of(format) = on;
    }
  }
}

void AdsSettings::applyJson(const nlohmann::json& settings) {
  if (!settings.is_object()) throw AdsSettingsError("ads: needs an object of settings");
  // Check everything first, so a bad step changes nothing.
  AdsSettings next = *this;
  for (auto it = settings.begin(); it != settings.end(); ++it) {
    const std::string& key = it.key();
    const auto& v = it.value();
    if (key == "online") {
      if (!v.is_boolean()) throw AdsSettingsError("ads: \"online\" needs true or false");
      next.online = v.get<bool>();
    } else if (key == "loadDelay") {
      next.loadDelay = seconds(v, "loadDelay", true);
    } else if (key == "adLength") {
      next.adLength = seconds(v, "adLength", false);
    } else if (key == "fill") {
      if (!v.is_object()) throw AdsSettingsError("ads: \"fill\" needs {\"corvex\": true, \"vantis\": {\"rewarded\": false}}");
      for (auto n = v.begin(); n != v.end(); ++n) {
        // Refers into `next`, not *this, so a later error still discards the change.
        AdFill& fill = network(next, n.key(), "ads: fill");
        if (n.value().is_boolean()) {
          setAll(fill, n.value().get<bool>());
          continue;
        }
        if (!n.value().is_object()) throw AdsSettingsError("ads: fill of " + n.key() + " needs true, false or an object");
        // Formats that are not named keep their value: {"rewarded": false} leaves banner and
        // interstitial as they were.
        for (auto f = n.value().begin(); f != n.value().end(); ++f) {
          AdFormat format;
          if (!parseFormat(f.key(), format))
            throw AdsSettingsError("ads: fill of " + n.key() + ": unknown format \"" + f.key() + "\"");
          if (!f.value().is_boolean()) throw AdsSettingsError("ads: fill of " + n.key() + "." + f.key() + " needs true or false");
          fill.of(format) = f.value().get<bool>();
        }
      }
    } else {
      throw AdsSettingsError("ads: unknown setting \"" + key + "\" (online, fill, loadDelay, adLength)");
    }
  }
  *this = std::move(next);
}

nlohmann::json AdsSettings::toJson() const {
  auto fill = [](const AdFill& f) {
    return nlohmann::json{{"banner", f.banner}, {"interstitial", f.interstitial}, {"rewarded", f.rewarded}};
  };
  return {{"online", online},
          {"fill", {{"corvex", fill(corvex)}, {"vantis", fill(vantis)}}},
          {"loadDelay", loadDelay},
          {"adLength", adLength}};
}

AdsSettings AdsFlags::settings() const {
  AdsSettings s;
  s.online = !offline;
  // An empty string means the flag was not given; it has to be skipped because applyFillList
  // throws on an empty list.
  if (!fill.empty()) s.applyFillList(fill);
  if (!delay.empty()) s.loadDelay = flagSeconds(delay, "--ads-delay", true);
  if (!length.empty()) s.adLength = flagSeconds(length, "--ads-length", false);
  return s;
}

}  // namespace kelvora
