#pragma once
// Slider: a value between a minimum and a maximum, always kept inside them, shown by a fill
// image (typically a child with a horizontal fill) whose fill amount follows the normalised
// value. An interactable slider follows a pointer pressed on it. The dump shows
// "slider": {"min", "max", "value"}.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class Image;

class Slider : public Component {
  KELVORA_COMPONENT(Slider)

 public:
  bool interactable = true;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float value() const { return value_; }
  // Each setter re-clamps the value into [min, max] (into [max, min] if they are crossed).
  void setMinValue(float v);
  void setMaxValue(float v);
  void setValue(float v);
  // 0 at the minimum, 1 at the maximum; 0 when the two are equal.
  float normalizedValue() const;
  void setNormalizedValue(float t);

  // The image whose fill amount shows the value.
  void setFill(Image& image);
  Image* fill() const;

  // Called with the new value whenever it changes.
  void addListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

  void onEnable() override { syncFill(); }
  void dumpState(nlohmann::json& out) const override;

 private:
  void apply(float v);
  void syncFill() const;

  float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
  ObjectRef fill_;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace kelvora
