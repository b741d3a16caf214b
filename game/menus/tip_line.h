#pragma once
// TipLine: the loading screen's rotating tip. It shows each tip in turn for `seconds` of real
// time, restarting the text's tween animation (a fade) at every change.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace kelvora {

class Text;

class TipLine : public Component {
  KELVORA_COMPONENT(TipLine)

 public:
  Text* text = nullptr;
  std::vector<std::string> tips;
  double seconds = 2.5;  // real time per tip

  void onFirstFrame() override;

 private:
  Sequence rotate();
  size_t next_ = 0;
};

}  // namespace kelvora
