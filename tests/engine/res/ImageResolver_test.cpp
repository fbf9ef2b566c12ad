#include "engine/res/ImageResolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ResourceFolder.h"
#include "engine/core/Logger.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/res/SpriteSheet.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

class ImageResolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::instance().reset();
    SpriteFrameCache::shared().removeSpriteFrames();
    ImageResolver::shared().clear();
    Logger::setSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
    ASSERT_TRUE(res.writeImage("png_resource/itemPlist1.png", 256, 128));
    ASSERT_TRUE(res.writeImage("item/1.png", 40, 30));    // a file with a frame's name
    ASSERT_TRUE(res.writeImage("common/bk.png", 17, 9));  // a file only
    ASSERT_TRUE(res.writeText("png_resource/itemPlist1.plist", R"({
      "image": "itemPlist1.png",
      "frames": {
        "item/1.png": {"x": 0, "y": 0, "w": 64, "h": 64},
        "item/2.png": {"x": 64, "y": 0, "w": 32, "h": 48, "rotated": true}
      }})"));
  }
  void TearDown() override {
    Logger::setSink({});
    SpriteFrameCache::shared().removeSpriteFrames();
    ImageResolver::shared().clear();
    Sprite::setResolver({});
  }
  long logged(const std::string& what) const {
    return std::count_if(log.begin(), log.end(),
                         [&](const std::string& l) { return l.find(what) != std::string::npos; });
  }

  fixtures::ResourceFolder res;
  std::vector<std::string> log;
};

TEST_F(ImageResolverTest, LoadsASheetByItsPlistPath) {
  ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("png_resource/itemPlist1.plist"));
  auto& cache = SpriteFrameCache::shared();
  EXPECT_TRUE(cache.hasFrame("item/1.png"));
  EXPECT_FALSE(cache.hasFrame("item/3.png"));
  const SpriteFrame* two = cache.getSpriteFrame("item/2.png");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->imagePath, "png_resource/itemPlist1.png");
  EXPECT_EQ(two->rect, Rect(64, 0, 32, 48));
  EXPECT_TRUE(two->rotated);
  ResolvedImage image = ImageResolver::shared().resolve("item/2.png");
  EXPECT_EQ(image.source, ResolvedImage::Source::Frame);
  EXPECT_EQ(image.size(), Size(48, 32));  // shown turned back
  EXPECT_EQ(image.texture->size(), Size(256, 128));
}

TEST_F(ImageResolverTest, RefusesBrokenSheetsWhole) {
  const char* bad[] = {
      "not json",
      R"([1, 2])",
      R"({"frames": {}})",
      R"({"image": "", "frames": {}})",
      R"({"image": "../../etc/secret.png", "frames": {}})",
      R"({"image": "a.png"})",
      R"({"image": "a.png", "frames": {"x.png": {"x": 0, "y": 0, "w": 0, "h": 5}}})",
      R"({"image": "a.png", "frames": {"x.png": {"x": -1, "y": 0, "w": 4, "h": 5}}})",
      R"({"image": "a.png", "frames": {"x.png": {"x": "0", "y": 0, "w": 4, "h": 5}}})",
      R"({"image": "a.png", "frames": {"ok.png": {"x": 0, "y": 0, "w": 4, "h": 5}, "x.png": {"x": 0, "y": 0, "w": 4}}})",
      R"({"image": "a.png", "frames": {"x.png": {"x": 0, "y": 0, "w": 4, "h": 5, "rotated": 1}}})",
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(SpriteSheet::parse(text, "png_resource/s.plist", &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  ASSERT_TRUE(res.writeText("png_resource/bad.plist", bad[9]));
  EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("png_resource/bad.plist"));
  EXPECT_FALSE(SpriteFrameCache::shared().hasFrame("ok.png"));  // nothing of a refused sheet is kept
  EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("png_resource/missing.plist"));
}

TEST_F(ImageResolverTest, FrameFirstThenFileThenPlaceholderLoggedOnce) {
  auto& resolver = ImageResolver::shared();
  // Before the sheet: the file of that name.
  ResolvedImage file = resolver.resolve("item/1.png");
  EXPECT_EQ(file.source, ResolvedImage::Source::File);
  EXPECT_EQ(file.size(), Size(40, 30));
  ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("png_resource/itemPlist1.plist"));
  ResolvedImage frame = resolver.resolve("item/1.png");
  EXPECT_EQ(frame.source, ResolvedImage::Source::Frame);
  EXPECT_EQ(frame.size(), Size(64, 64));
  EXPECT_EQ(resolver.resolve("common/bk.png").size(), Size(17, 9));
  // Textures of a file are shared.
  EXPECT_EQ(resolver.resolve("common/bk.png").texture, resolver.resolve("common/bk.png").texture);

  for (int i = 0; i < 3; ++i) {
    ResolvedImage missing = resolver.resolve("head/head99.png");
    EXPECT_EQ(missing.source, ResolvedImage::Source::Placeholder);
    ASSERT_TRUE(missing.texture);
    EXPECT_GT(missing.size().width, 32);  // wide enough for its label
  }
  EXPECT_EQ(logged("head/head99.png"), 1);
  // A name that climbs out of the resource folders is not read, even when such a file exists.
  ASSERT_TRUE(res.writeImage("inside/x.png", 5, 5));
  EXPECT_EQ(resolver.resolve("inside/../inside/x.png").source, ResolvedImage::Source::Placeholder);
  EXPECT_EQ(resolver.resolve(res.path() + "/inside/x.png").source, ResolvedImage::Source::Placeholder);
  EXPECT_EQ(resolver.resolve("").source, ResolvedImage::Source::None);
}

TEST_F(ImageResolverTest, SpritesResolveThroughIt) {
  ImageResolver::shared().installForSprites();
  ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("png_resource/itemPlist1.plist"));
  auto sprite = Sprite::create("item/2.png");
  EXPECT_EQ(sprite->getContentSize(), Size(48, 32));
  EXPECT_TRUE(sprite->isTextureRectRotated());
  auto missing = Sprite::create("item/404.png");
  EXPECT_TRUE(missing->getTexture());  // the placeholder shows where the image belongs
  EXPECT_EQ(missing->getImageName(), "item/404.png");
}

TEST_F(ImageResolverTest, TheCacheIsBoundedAndKeepsWhatIsInUse) {
  ImageResolver& r = ImageResolver::shared();
  // Room for about four 17x9 images or small placeholders' worth of bytes, at most 4 entries.
  r.setCacheLimits(4 * 32 * 32 * 4, 4);
  std::shared_ptr<Texture> held = r.textureForFile("common/bk.png");
  ASSERT_TRUE(held);
  // Missing names from server texts each give a placeholder: a flood of them stays within the bound.
  for (int i = 0; i < 100; ++i) r.resolve("missing/" + std::to_string(i) + ".png");
  EXPECT_LE(r.cachedCount(), 4u);
  EXPECT_LE(r.cachedBytes(), std::size_t{4 * 32 * 32 * 4});
  // The texture in use was not dropped: asking again gives the same one.
  EXPECT_EQ(r.textureForFile("common/bk.png"), held);
  // The most recently asked for stays; one not held and long unused went.
  auto recent = r.resolve("missing/99.png").texture;
  EXPECT_EQ(r.resolve("missing/99.png").texture, recent);
  std::weak_ptr<Texture> old = r.resolve("missing/0.png").texture;
  for (int i = 100; i < 110; ++i) r.resolve("missing/" + std::to_string(i) + ".png");
  EXPECT_TRUE(old.expired());
  r.setCacheLimits(0, 0);
}

}  // namespace
