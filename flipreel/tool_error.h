#pragma once
// The tool's one error type. Every failure after the parameter count is
// printed as "<class name>: <message>", so an error carries both.

#include <stdexcept>
#include <string>

namespace flipreel {

class ToolError : public std::runtime_error {
 public:
  ToolError(std::string className, const std::string &message)
      : std::runtime_error(message), className_(std::move(className)) {}
  const std::string &ClassName() const { return className_; }

 private:
  std::string className_;
};

// The class names the tool prints: the names of the platform's error classes
// that the tool's messages have always carried.
inline constexpr const char *kConvertError = "EConvertError";  // a parameter that is no integer
inline constexpr const char *kZeroDivide = "EZeroDivide";      // fps 0 with a frame
inline constexpr const char *kOpenError = "EFOpenError";       // a frame file that cannot be read
inline constexpr const char *kInvalidGraphic = "EInvalidGraphic";  // a frame that is no usable BMP
inline constexpr const char *kCreateError = "EFCreateError";       // the output cannot be written
inline constexpr const char *kGifException = "GIFException";       // the GIF component refuses

}  // namespace flipreel
