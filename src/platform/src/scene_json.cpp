#include "scene_json.h"

#include <vector>

#include "platform/scene_file.h"

namespace plat {

namespace {

// "line:col" of the byte at `offset` (0-based), both counting from 1.
std::string lineCol(std::string_view text, std::size_t offset) {
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

[[noreturn]] void failAt(std::string_view text, std::size_t offset, const std::string& label,
                         const std::string& reason) {
  throw SceneLoadError(label + ":" + lineCol(text, offset) + ": " + reason);
}

// A NUL byte makes the JSON reader see the end of the text, which would be
// reported as a truncated file; JSON text never holds one, raw or in a string.
void refuseNul(std::string_view text, const std::string& label) {
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
    failAt(text, nul, label, "a NUL byte: this is not a text file");
}

// Counts the nesting of lists and objects outside strings, so that a file
// that nests too deep is refused before anything walks it.
void refuseDeepNesting(std::string_view text, const std::string& label) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > SceneLoader::kMaxNesting)
        failAt(text, i, label,
               "lists and objects nested deeper than " + std::to_string(SceneLoader::kMaxNesting) + " levels");
    } else if (c == ']' || c == '}') {
      --depth;  // unbalanced text is the parser's to report
    }
  }
}

// Builds the document like the library's own reader, but keeps the way down
// to the value being read, so that a number out of range can be reported
// with the object and field it was meant for.
class Builder : public nlohmann::json_sax<Json> {
 public:
  Json root;
  std::string error;  // set by parse_error

  bool null() override { return put(nullptr); }
  bool boolean(bool v) override { return put(v); }
  bool number_integer(number_integer_t v) override { return put(v); }
  bool number_unsigned(number_unsigned_t v) override { return put(v); }
  bool number_float(number_float_t v, const string_t&) override { return put(v); }
  bool string(string_t& v) override { return put(std::move(v)); }
  bool binary(binary_t& v) override { return put(Json::binary(std::move(v))); }
  bool start_object(std::size_t) override { return open(Json::object()); }
  bool key(string_t& k) override {
    key_ = k;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& e) override {
    position_ = position;
    if (e.id == 406) {
      // Pointed at the number's first byte: the reader has gone one past its end.
      position_ = position > token.size() ? position - token.size() + 1 : 1;
      error = where() + "number " + token + " is out of range";
    } else {
      const std::string what = e.what();
      const std::size_t at = what.find("syntax error");
      error = at == std::string::npos ? what : what.substr(at);
    }
    return false;
  }
  // 1-based, as the library counts: the last byte it read.
  std::size_t position() const { return position_; }

 private:
  struct Level {
    Json* value;
    std::string key;  // for an object: the member being read
  };

  Json* slot() {
    if (levels_.empty()) return &root;
    Level& top = levels_.back();
    if (top.value->is_array()) {
      top.value->push_back(nullptr);
      return &top.value->back();
    }
    top.key = key_;
    return &(*top.value)[key_];
  }
  bool put(Json v) {
    *slot() = std::move(v);
    return true;
  }
  bool open(Json v) {
    Json* s = slot();
    *s = std::move(v);
    levels_.push_back({s, {}});
    return true;
  }
  bool close() {
    levels_.pop_back();
    return true;
  }

  // The member or item of level `i` that holds the value being read.
  const Json* childOf(std::size_t i) const {
    if (i + 1 < levels_.size()) return levels_[i + 1].value;
    return nullptr;
  }
  std::string selector(std::size_t i) const {
    const Level& l = levels_[i];
    if (l.value->is_object()) return i + 1 < levels_.size() ? l.key : key_;
    // Items are pushed as they start, so an open one is the last.
    const std::size_t index = l.value->size() - (i + 1 < levels_.size() ? 1 : 0);
    return std::to_string(index);
  }

  // "Objects/Path: Component.field: " in the loader's own terms, as far as
  // the text read so far names them; "" at the top.
  std::string where() const {
    if (levels_.empty()) return "";
    std::vector<std::string> sel;
    for (std::size_t i = 0; i < levels_.size(); ++i) sel.push_back(selector(i));
    std::string path, field;
    std::size_t i = 0;
    const bool objects = sel[0] == "objects", templates = sel[0] == "templates";
    if (!objects && !templates) {
      // settings and the engine sections: their keys, outermost first.
      for (const std::string& s : sel) field += (field.empty() ? "" : ": ") + s;
      return field + ": ";
    }
    ++i;  // at the index into the top-level list
    while (i < sel.size()) {
      const Json* object = i + 1 < levels_.size() ? childOf(i) : nullptr;
      std::string name = "#" + sel[i];
      if (object && object->is_object()) {
        if (object->contains("name") && (*object)["name"].is_string())
          name = (*object)["name"].get<std::string>();
        else if (object->contains("instance") && (*object)["instance"].is_string())
          name = (*object)["instance"].get<std::string>();
      }
      path += path.empty() ? (templates ? "@" + name : name) : "/" + name;
      ++i;  // at the object's key
      if (i >= sel.size()) break;
      const std::string& k = sel[i];
      if (k == "children" && i + 1 < sel.size()) {
        ++i;
        continue;
      }
      if (k == "components" && i + 1 < sel.size()) {
        const Json* list = childOf(i);
        std::string type = "#" + sel[i + 1];
        if (list && i + 2 < levels_.size()) {
          const Json* c = childOf(i + 1);
          if (c && c->is_object() && c->contains("type") && (*c)["type"].is_string())
            type = (*c)["type"].get<std::string>();
        }
        field = type;
        for (std::size_t j = i + 2; j < sel.size(); ++j) field += "." + sel[j];
        break;
      }
      if (k == "override" && i + 1 < sel.size()) {
        if (!sel[i + 1].empty()) path += "/" + sel[i + 1];
        for (std::size_t j = i + 2; j < sel.size(); ++j) field += (field.empty() ? "" : ".") + sel[j];
        break;
      }
      for (std::size_t j = i; j < sel.size(); ++j) field += (field.empty() ? "" : ".") + sel[j];
      break;
    }
    return path + ": " + (field.empty() ? "" : field + ": ");
  }

  std::vector<Level> levels_;
  std::string key_;
  std::size_t position_ = 0;
};

}  // namespace

Json parseSceneText(std::string_view text, const std::string& label) {
  refuseNul(text, label);
  refuseDeepNesting(text, label);
  Builder b;
  if (!Json::sax_parse(text.begin(), text.end(), &b)) {
    // The library counts from 1 and points at the last byte it read.
    const std::size_t at = b.position() > 0 ? b.position() - 1 : 0;
    failAt(text, at, label, b.error);
  }
  return std::move(b.root);
}

}  // namespace plat
