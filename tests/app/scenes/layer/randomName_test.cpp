/*
 * Checks the name tables, the confirm button's verdict on names built from them, and the draw that
 * joins a surname to a given name. The tables are tested first by themselves, then in every
 * combination, then through seeded draws. filterWord is one instance shared by the tests, so a
 * test that needs the shipped list reloads it, and the one that sets its own words reloads it at
 * the end. The draws follow std::srand, and the fixed seeds keep a run repeatable on one C
 * library.
 */
#include "app/data/randomName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "app/data/filterWord.h"
#include "app/scenes/layer/createRoleLayer.h"
#include "engine/text/Utf8.h"

namespace {

// Counts characters, not bytes: a Chinese character takes three bytes in UTF-8.
std::size_t chars(std::string_view s) {
  return engine::Utf8::length(s);
}

TEST(randomName, TablesHaveTheirSizesFormsAndNoRepeats) {
  struct Table {
    std::span<const std::string_view> entries;
    std::size_t size, shortest, longest, longOnes;
  };
  const Table tables[] = {{randomName::surnames(), 78, 2, 2, 78},
                          {randomName::maleNames(), 210, 1, 2, 0},
                          {randomName::femaleNames(), 178, 1, 3, 1}};
  for (const Table& t : tables) {
    EXPECT_EQ(t.entries.size(), t.size);
    EXPECT_EQ(std::set<std::string_view>(t.entries.begin(), t.entries.end()).size(), t.size);
    std::size_t atLongest = 0;
    for (std::string_view e : t.entries) {
      EXPECT_GE(chars(e), t.shortest) << e;
      EXPECT_LE(chars(e), t.longest) << e;
      atLongest += chars(e) == 3;
    }
    // Exactly one female name has three characters.
    if (t.longest == 3) {
      EXPECT_EQ(atLongest, t.longOnes);
    }
  }
}

// Every name the tables can make passes every check of the confirm button with the shipped list.
TEST(randomName, EveryCombinationPassesTheConfirmChecks) {
  ASSERT_TRUE(filterWord::getInstance().reload());
  // With an empty list every name would pass and the loops would prove nothing.
  ASSERT_GT(filterWord::getInstance()._getFilterWord().size(), 100u);
  for (std::string_view s : randomName::surnames()) {
    for (auto given : {randomName::maleNames(), randomName::femaleNames()}) {
      for (std::string_view g : given) {
        const std::string name = std::string(s) + std::string(g);
        ASSERT_EQ(createRoleLayer::confirmTip(name), std::nullopt) << name;
      }
    }
  }
}

TEST(randomName, TwoThousandSeededNamesPerGenderPassAndComeFromTheirTables) {
  ASSERT_TRUE(filterWord::getInstance().reload());
  std::srand(20261230);
  // 1 draws from the male names; 2 and 0 both draw from the female ones.
  for (int gender : {1, 2, 0}) {
    auto given = gender == 1 ? randomName::maleNames() : randomName::femaleNames();
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
      const std::string name = randomName::_getRandomName(gender);
      ASSERT_EQ(createRoleLayer::confirmTip(name), std::nullopt) << name;
      // The shortest name is a surname of 2 with a given name of 1, the longest 2 with 3.
      ASSERT_GE(chars(name), 3u);
      ASSERT_LE(chars(name), 5u);
      bool fromTables = false;
      for (std::string_view s : randomName::surnames()) {
        if (!name.starts_with(s)) continue;
        for (std::string_view g : given) fromTables = fromTables || name.substr(s.size()) == g;
      }
      ASSERT_TRUE(fromTables) << gender << " " << name;
      seen.insert(name);
    }
    // The smaller product is 78 * 178 = 13884 names, so 2000 even draws give about 1860 different
    // ones.
    EXPECT_GT(seen.size(), 1500u) << gender;  // draws spread over the tables
  }
}

TEST(randomName, ANameTheListCatchesIsDrawnAgain) {
  // A list that bans all but one surname: every draw still passes and uses that surname.
  std::vector<std::string> words;
  for (std::string_view s : randomName::surnames().subspan(1)) words.emplace_back(s);
  filterWord::getInstance().setWords(words);
  std::srand(1);
  for (int i = 0; i < 40; ++i) {
    const std::string name = randomName::_getRandomName(i % 2 + 1);
    ASSERT_TRUE(name.starts_with(randomName::surnames()[0])) << name;
    ASSERT_FALSE(filterWord::getInstance().contains(name));
  }
  // A list that bans everything: no name rather than a banned one.
  words.emplace_back(randomName::surnames()[0]);
  filterWord::getInstance().setWords(words);
  EXPECT_EQ(randomName::_getRandomName(1), "");
  filterWord::getInstance().reload();
}

TEST(randomName, IndicesAreEvenlySpread) {
  std::srand(3);
  std::vector<int> counts(12, 0);
  for (int i = 0; i < 12000; ++i) ++counts[randomName::randomIndex(12)];
  // 12000 draws over 12 places give 1000 each on average; 150 either way is about five standard
  // deviations.
  for (int c : counts) {
    EXPECT_GT(c, 850);
    EXPECT_LT(c, 1150);
  }
}

}  // namespace
