/*
 * Builds JSON by appending to one string: each adder has field() write the comma, escaped name and
 * colon, then puts its value right behind them.
 */
#include "web/json_text.h"

#include <cstdio>

namespace tolva::web {

std::string jsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

JsonObject& JsonObject::field(std::string_view name) {
  // out_ starts as "{", so a size of 1 means no field yet and no comma.
  if (out_.size() > 1) out_ += ',';
  out_ += jsonString(name) + ":";
  return *this;
}

JsonObject& JsonObject::text(std::string_view name, std::string_view utf8) {
  field(name).out_ += jsonString(utf8);
  return *this;
}

JsonObject& JsonObject::number(std::string_view name, std::int64_t value) {
  field(name).out_ += std::to_string(value);
  return *this;
}

JsonObject& JsonObject::flag(std::string_view name, bool value) {
  field(name).out_ += value ? "true" : "false";
  return *this;
}

JsonObject& JsonObject::raw(std::string_view name, std::string_view json) {
  // Goes in unescaped, so json must be one complete JSON value.
  field(name).out_ += json;
  return *this;
}

std::string jsonList(const std::vector<std::string>& values) {
  std::string out = "[";
  for (const std::string& value : values) out += (out.size() > 1 ? "," : "") + value;
  return out + "]";
}

}  // namespace tolva::web
