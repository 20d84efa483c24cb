// Checked reads of the scene's JSON fields. A Field is a value of the scene
// with its name as the file writes it ("host.row_padding", "steps[2].frame");
// every read checks the type and the range before converting, and throws
// std::runtime_error naming the field, so no value of a file converts out
// of range and no message of the JSON library reaches the user unnamed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mqhost {

class Field {
 public:
  // The whole document, or any value given a name.
  Field(const nlohmann::json &value, std::string name) : value_(&value), name_(std::move(name)) {}

  const std::string &name() const { return name_; }
  bool present() const { return value_ != nullptr; }
  // The value itself; the field must be present.
  const nlohmann::json &json() const;

  // The member `key` of this object (absent when the object lacks it); an
  // absent field has only absent members. Throws when the field is present
  // and not an object.
  Field operator[](const char *key) const;
  bool has(const char *key) const { return (*this)[key].present(); }
  // The elements of a list; throws when the field is not a list, or does not
  // hold `count` elements when count >= 0.
  std::vector<Field> Items(int count = -1) const;
  // The members of an object, in the file's order.
  std::vector<std::pair<std::string, Field>> Members() const;

  // A whole number from lo to hi (a number written with a fraction or an
  // exponent counts when its value is whole); `fallback` when absent.
  int64_t Whole(int64_t lo, int64_t hi) const;
  int64_t Whole(int64_t lo, int64_t hi, int64_t fallback) const;
  // A finite number.
  double Number() const;
  bool Boolean() const;
  bool Boolean(bool fallback) const;
  // Text without NUL characters (they would cut a path short).
  std::string Text() const;
  std::string Text(const std::string &fallback) const;

  // Throws std::runtime_error "<name> <what>".
  [[noreturn]] void Fail(const std::string &what) const;

 private:
  Field(std::string name) : value_(nullptr), name_(std::move(name)) {}
  const nlohmann::json *value_;
  std::string name_;
};

}  // namespace mqhost
