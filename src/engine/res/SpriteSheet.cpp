/*
 * A sheet's JSON text becomes a list of frames, or nothing at all: the first bad field ends
 * parse() with a reason in `error`. Frames gather in a local sheet, so those read before a failure
 * are discarded with it.
 */
#include "engine/res/SpriteSheet.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Returns false so that readNumber() can report and leave in one statement; `error` may be null.
bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

bool readNumber(const nlohmann::json& frame, const char* key, float& out, std::string* error,
                const std::string& name) {
  auto it = frame.find(key);
  if (it == frame.end() || !it->is_number())
    return fail(error, "frame " + name + ": '" + key + "' is not a number");
  double v = it->get<double>();
  // The shift binds tighter than the comparison, so the upper bound is 1048576. Whole numbers up
  // to there are exact in a float, so the cast below does not move a pixel edge.
  if (!std::isfinite(v) || v < 0 || v > 1 << 20)
    return fail(error, "frame " + name + ": '" + key + "' is out of range");
  out = static_cast<float>(v);
  return true;
}

// Keeps the slash, so the image name can be appended directly: "ui/items.json" gives "ui/", and a
// bare "items.json" gives an empty folder.
std::string folderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::optional<SpriteSheet> SpriteSheet::parse(std::string_view text, const std::string& sheetPath,
                                              std::string* error) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // test catches.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    fail(error, "not a JSON object");
    return std::nullopt;
  }
  auto image = doc.find("image");
  if (image == doc.end() || !image->is_string() || image->get<std::string>().empty()) {
    fail(error, "'image' is missing or not a text");
    return std::nullopt;
  }
  std::string imageName = image->get<std::string>();
  // The image must lie beside the sheet (or below it): a sheet never points elsewhere on the disk.
  if (imageName.front() == '/' || imageName.find("..") != std::string::npos) {
    fail(error, "'image' must be a path below the sheet's folder");
    return std::nullopt;
  }
  auto frames = doc.find("frames");
  if (frames == doc.end() || !frames->is_object()) {
    fail(error, "'frames' is missing or not an object");
    return std::nullopt;
  }
  SpriteSheet sheet;
  sheet.imagePath = folderOf(sheetPath) + imageName;
  for (auto it = frames->begin(); it != frames->end(); ++it) {
    const std::string& name = it.key();
    const nlohmann::json& f = it.value();
    if (name.empty() || !f.is_object()) {
      fail(error, "frame '" + name + "' is not an object");
      return std::nullopt;
    }
    SpriteFrame frame;
    frame.name = name;
    frame.imagePath = sheet.imagePath;
    float x, y, w, h;
    // The four variables start uninitialised; they are used only once every read has succeeded.
    if (!readNumber(f, "x", x, error, name) || !readNumber(f, "y", y, error, name) ||
        !readNumber(f, "w", w, error, name) || !readNumber(f, "h", h, error, name))
      return std::nullopt;
    // readNumber() lets zero through because it is a valid x or y, so empty sizes are refused
    // here.
    if (w <= 0 || h <= 0) {
      fail(error, "frame " + name + " is empty");
      return std::nullopt;
    }
    frame.rect = Rect(x, y, w, h);
    if (auto r = f.find("rotated"); r != f.end()) {
      if (!r->is_boolean()) {
        fail(error, "frame " + name + ": 'rotated' is not true or false");
        return std::nullopt;
      }
      frame.rotated = r->get<bool>();
    }
    sheet.frames.push_back(std::move(frame));
  }
  return sheet;
}

}  // namespace engine
