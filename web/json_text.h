// Pieces of JSON for the page: strings, numbers and lists of them, written
// out as text (the page parses them with JSON.parse).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolva::web {

// A UTF-8 string as a JSON string literal.
std::string jsonString(std::string_view utf8);

// A JSON object built field by field, in the order given.
class JsonObject {
 public:
  JsonObject& text(std::string_view name, std::string_view utf8);
  JsonObject& number(std::string_view name, std::int64_t value);
  JsonObject& flag(std::string_view name, bool value);
  // A value that is JSON already (an object, a list, null).
  JsonObject& raw(std::string_view name, std::string_view json);
  std::string done() const { return out_ + "}"; }

 private:
  JsonObject& field(std::string_view name);
  std::string out_ = "{";
};

// JSON values as a list.
std::string jsonList(const std::vector<std::string>& values);

}  // namespace tolva::web
