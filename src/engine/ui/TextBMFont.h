// Bitmap-font text. Our bitmap fonts are TrueType underneath: the ".fnt" path a screen names maps to
// the ".ttf" file of the same path when there is one, else to "font/numberfont.ttf", drawn at the
// font's size (32 unless set). So numbers in bitmap-font labels measure and wrap like any text.
#pragma once

#include <string>

#include "engine/ui/Text.h"

namespace engine {

class TextBMFont : public Text {
 public:
  static constexpr int kDefaultSize = 32;
  TextBMFont();
  static Ref<TextBMFont> create() { return make<TextBMFont>(); }
  static Ref<TextBMFont> create(const std::string& text, const std::string& fntFile);

  void setFntFile(const std::string& fntFile);
  const std::string& getFntFile() const { return fntFile; }
  // The TrueType font a ".fnt" path is drawn with.
  static std::string fontFor(const std::string& fntFile);

 protected:
  Ref<Widget> createCloneInstance() const override { return make<TextBMFont>(); }
  void copySpecialProperties(const Widget& from) override;

 private:
  std::string fntFile;
};

}  // namespace engine
