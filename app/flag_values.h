#pragma once
// Strict readers of the command line's values: the whole text is the value (no blanks, no
// trailing junk, no sign where none belongs, no NaN or infinity), and a value outside its
// range is named with the range in plain numbers. Each throws FlagError with the line to show.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvora::app {

class FlagError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Digits only, min..max: "--seed needs a whole number from 0 to 18446744073709551615, not '-1'".
uint64_t wholeFlag(std::string_view flag, std::string_view text, uint64_t min, uint64_t max);
// A finite decimal number (sign, point and exponent allowed), min..max.
double realFlag(std::string_view flag, std::string_view text, double min, double max);
// "WxH", each side 1..max.
void sizeFlag(std::string_view flag, std::string_view text, int max, int& width, int& height);

// A number as the messages print it: no exponent for whole numbers, at most 6 significant
// digits otherwise.
std::string plainNumber(double value);

}  // namespace kelvora::app
