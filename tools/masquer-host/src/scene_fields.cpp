/*
 * Reads the scene's JSON through Field, which holds a pointer to a value (null when absent) and
 * the name the file uses for it. operator[] and Items build child Fields whose names extend the
 * parent's ("host.row_padding", "steps[2]"), so even a missing object yields named, absent
 * members. Each typed read starts with json(), which fails for an absent field, then checks the
 * JSON type and range before converting, and reports any failure through Fail with the field's
 * name.
 */
#include "scene_fields.h"

#include <cmath>
#include <stdexcept>

namespace mqhost {

using nlohmann::json;

void Field::Fail(const std::string &what) const {
  // An empty name marks the document root, so a wrong root reads as "the scene must be an object,
  // not …".
  throw std::runtime_error((name_.empty() ? std::string("the scene") : name_) + " " + what);
}

const json &Field::json() const {
  if (!value_) Fail("is missing");
  return *value_;
}

Field Field::operator[](const char *key) const {
  std::string member = name_.empty() ? key : name_ + "." + key;
  // An absent parent gives an absent but named child, so a later read fails as "host.row_padding
  // is missing" rather than on a null pointer.
  if (!value_) return Field(member);
  if (!value_->is_object()) Fail("must be an object, not " + value_->dump());
  auto it = value_->find(key);
  return it == value_->end() ? Field(member) : Field(*it, member);
}

std::vector<Field> Field::Items(int count) const {
  const nlohmann::json &v = json();
  if (!v.is_array()) Fail("must be a list, not " + v.dump());
  // A count of -1 skips the length check; Items(2) on [1,2,3] fails with the list's name and its
  // text.
  if (count >= 0 && v.size() != static_cast<size_t>(count))
    Fail("must hold " + std::to_string(count) + " values, not " + v.dump());
  std::vector<Field> items;
  for (size_t k = 0; k < v.size(); ++k)
    items.emplace_back(v[k], name_ + "[" + std::to_string(k) + "]");
  return items;
}

std::vector<std::pair<std::string, Field>> Field::Members() const {
  const nlohmann::json &v = json();
  if (!v.is_object()) Fail("must be an object, not " + v.dump());
  std::vector<std::pair<std::string, Field>> members;
  for (const auto &[key, value] : v.items())
    members.emplace_back(key, Field(value, name_ + "." + key));
  return members;
}

int64_t Field::Whole(int64_t lo, int64_t hi) const {
  const nlohmann::json &v = json();
  bool inside = false;
  int64_t n = 0;
  // An unsigned JSON number can exceed int64's range, so it is compared as uint64. It can be
  // inside only when hi is non-negative, and a lo at or below 0 sets no lower bound on it; for
  // example 2^63 with hi 30000 fails without being converted.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    inside =
        hi >= 0 && u <= static_cast<uint64_t>(hi) && (lo <= 0 || u >= static_cast<uint64_t>(lo));
    n = inside ? static_cast<int64_t>(u) : 0;
  } else if (v.is_number_integer()) {
    n = v.get<int64_t>();
    inside = n >= lo && n <= hi;
  } else if (v.is_number_float()) {
    // The bounds the host uses are far inside the doubles' exact integers.
    double d = v.get<double>();
    // A float counts only when it is finite and whole: 3.0 or 1e3 passes, 2.5 fails. The cast
    // happens only after the range check, so it cannot overflow.
    inside = std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(lo) &&
             d <= static_cast<double>(hi);
    n = inside ? static_cast<int64_t>(d) : 0;
  }
  // Strings, booleans, null, lists and objects reach here with inside still false and fail with
  // the same message.
  if (!inside)
    Fail("must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
         ", not " + v.dump());
  return n;
}

int64_t Field::Whole(int64_t lo, int64_t hi, int64_t fallback) const {
  return present() ? Whole(lo, hi) : fallback;
}

double Field::Number() const {
  const nlohmann::json &v = json();
  // Integer JSON numbers also satisfy is_number, and get<double> converts them, so 7 reads as 7.0.
  if (!v.is_number() || !std::isfinite(v.get<double>())) Fail("must be a number, not " + v.dump());
  return v.get<double>();
}

bool Field::Boolean() const {
  const nlohmann::json &v = json();
  if (!v.is_boolean()) Fail("must be true or false, not " + v.dump());
  return v.get<bool>();
}

bool Field::Boolean(bool fallback) const { return present() ? Boolean() : fallback; }

std::string Field::Text() const {
  const nlohmann::json &v = json();
  if (!v.is_string()) Fail("must be text, not " + v.dump());
  const std::string &text = v.get_ref<const std::string &>();
  if (text.find('\0') != std::string::npos) Fail("must not hold a NUL character");
  return text;
}

std::string Field::Text(const std::string &fallback) const { return present() ? Text() : fallback; }

}  // namespace mqhost
