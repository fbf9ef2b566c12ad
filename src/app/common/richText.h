// The list renderer of marked-up texts (server texts, chat lines, logs, the floating tip). The text is
// cut into lines at line breaks and every line becomes one rich-text widget that wraps by itself at
// the row width (the given width less 10).
//
// Markup per line: a tag is a bracketed group "[...]" with balanced brackets. "[name=value]" applies
// to the text after it up to the next tag of any kind (runs do not nest); only the first "=" counts and
// the value ends at a second "=". A tag whose second character is "/" (a closing tag) and a tag without
// "=" are dropped. `color` gives the run its colour; `image` makes it an image:
//   "[image=png]<path>"     the image file at that path in the resource folders (nothing when missing);
//   "[image=#12]12.png"     the emote frame "expression/12.png", or the code "#12" as text when the
//                           sheets have no such frame;
//   any other image value   nothing.
// Bytes 1 and 2 in the text show as "[" and "]": that is how typed brackets travel without opening
// markup.
//
// Image paths come from other people's texts, so a path is only ever looked up inside the resource
// folders: an absolute path, a ".." part or a backslash finds nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RefCounted.h"
#include "engine/ui/RichText.h"

class richText {
 public:
  static constexpr float DEFAULT_FONT_SIZE = 26;
  // What the row width leaves out of the width given.
  static constexpr float WIDTH_MARGIN = 10;
  // What each entry's height adds to its widget's height.
  static constexpr float ENTRY_SPACE = 10;

  // One piece of a line: plain text, or the text after an opening tag with that tag's attribute.
  struct block {
    std::string text;
    bool hasAttribute = false;
    std::string name;
    std::string value;
    bool operator==(const block&) const = default;
  };

  struct entry {
    engine::Ref<engine::RichText> rich;
    engine::Size size;  // the laid-out width; the height plus ENTRY_SPACE
  };

  // fontName empty: the default font.
  richText(std::string_view msg, float sizewidth, std::string fontName = "",
           float fontSize = DEFAULT_FONT_SIZE, engine::Color3B dcolor = engine::Color3B{255, 255, 255});

  // One entry for every line that yields at least one block.
  std::vector<entry> _richList;

  // The blocks of one line (no line break in it).
  static std::vector<block> parseLine(std::string_view line);
  // The lines of a text, cut at line breaks (a carriage return before a break belongs to the break).
  static std::vector<std::string_view> splitLines(std::string_view text);
  // The full path of an image file named by outside text, or "" when it is not a plain relative path
  // inside the resource folders or is found in none of them.
  static std::string resourceImagePath(std::string_view path);

 private:
  void addElements(engine::RichText& rich, const block& b) const;

  float rowWidth;
  std::string fontName;
  float fontSize;
  engine::Color3B dcolor;
};
