// Reads the fields of one object of a resource document (a layout node, a particle file). A field
// that is absent gives the default; a field that is present with the wrong type or out of range
// records the first such fault in the shared error text, and the caller refuses the whole document
// once that text is not empty. Nothing here throws.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Geometry.h"

namespace engine {

class JsonFields {
 public:
  // `where` names the object in the fault ("node 12").
  JsonFields(const nlohmann::json& object, std::string& error, std::string where);

  bool has(const char* key) const;
  const nlohmann::json* raw(const char* key) const;

  float number(const char* key, float def, float lo, float hi);
  int integer(const char* key, int def, int lo, int hi);
  bool boolean(const char* key, bool def);
  std::string text(const char* key, const std::string& def = {});
  // The name of a resource (image, font, particle file): a relative path that stays inside the
  // resource folders, so a replaced file cannot point the client at other files of the machine.
  std::string resourceName(const char* key);
  // A list of exactly `n` numbers within [lo, hi]; false when absent or faulty.
  bool numbers(const char* key, float* out, int n, float lo, float hi);
  Vec2 vec2(const char* key, Vec2 def, float lo, float hi);
  Color3B color3(const char* key, Color3B def);  // [r, g, b], 0 to 255

  // The same checks for a value that is not a field of this object (an element of a list).
  bool numbersOf(const char* key, const nlohmann::json& v, float* out, int n, float lo, float hi);
  std::optional<float> checkNumber(const char* key, const nlohmann::json& v, float lo, float hi);

  // Records a fault of `key` unless one was recorded already.
  void bad(const char* key, const std::string& what);
  bool ok() const { return error.empty(); }

 private:
  const nlohmann::json& object;
  std::string& error;
  std::string where;
};

}  // namespace engine
