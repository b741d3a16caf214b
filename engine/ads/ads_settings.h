#pragma once
// AdsSettings: how the simulated ad networks behave: whether the device is online, which
// network and format fill their requests, how long a load takes and how long a full-screen ad
// runs. Set from the command line (--ads-*) and from the driver step {"ads": {...}}.
//
//   --ads-offline              the device reports no internet; loads fail
//   --ads-fill LIST            e.g. "corvex=1,vantis=0" or "corvex.rewarded=0,vantis.interstitial=1"
//   --ads-delay SECONDS        real seconds from a request to its answer (default 0.5)
//   --ads-length SECONDS       real seconds a full-screen ad runs before it completes (default 5)
//
//   {"ads": {"online": false, "fill": {"corvex": true, "vantis": {"rewarded": false}},
//            "loadDelay": 0.5, "adLength": 5}}
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kelvora {

enum class AdFormat { Banner, Interstitial, Rewarded };

const char* adFormatName(AdFormat format);

// A setting that cannot be applied; the message says which and why.
class AdsSettingsError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

struct AdFill {
  bool banner = true;
  bool interstitial = true;
  bool rewarded = true;
  bool& of(AdFormat format);
  bool of(AdFormat format) const;
};

struct AdsSettings {
  bool online = true;
  AdFill corvex;
  AdFill vantis;
  double loadDelay = 0.5;  // seconds of real time
  double adLength = 5.0;   // seconds of real time
  // The Vantis placements the simulated dashboard knows, with their formats.
  std::map<std::string, AdFormat, std::less<>> vantisPlacements = {{"Banner_Android", AdFormat::Banner},
                                                                   {"Interstitial_Android", AdFormat::Interstitial},
                                                                   {"Rewarded_Android", AdFormat::Rewarded}};

  // "corvex=1,vantis=0", "corvex.rewarded=0", values 1/0/true/false. Throws AdsSettingsError.
  void applyFillList(std::string_view list);
  // The driver step's object; only the keys present change. Throws AdsSettingsError.
  void applyJson(const nlohmann::json& settings);
  nlohmann::json toJson() const;
};

// The command-line values before they are checked: main() binds its options to these.
struct AdsFlags {
  bool offline = false;
  std::string fill;
  std::string delay;   // empty: not given
  std::string length;  // empty: not given

  // Registers --ads-offline, --ads-fill, --ads-delay and --ads-length on a CLI11 app.
  template <class App>
  void addTo(App& app) {
    app.add_flag("--ads-offline", offline, "Simulated ads: the device reports no internet connection");
    app.add_option("--ads-fill", fill, "Simulated ads: which requests fill, e.g. corvex=1,vantis=0 or corvex.rewarded=0");
    app.add_option("--ads-delay", delay, "Simulated ads: seconds from a request to its answer (default 0.5)");
    app.add_option("--ads-length", length, "Simulated ads: seconds a full-screen ad runs (default 5)");
  }
  // Throws AdsSettingsError on a bad value.
  AdsSettings settings() const;
};

}  // namespace kelvora
