// Random martial-arts names for the role creation form: a compound surname of two characters followed
// by a given name from the table of the chosen gender, three to five characters in all. Draws use the
// shared generator (std::rand), which the shell seeds once per run, and give every entry of a table
// the same chance.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

class randomName {
 public:
  static constexpr std::size_t SURNAME_COUNT = 78;
  static constexpr std::size_t MALE_COUNT = 210;
  static constexpr std::size_t FEMALE_COUNT = 178;

  // The three tables.
  static std::span<const std::string_view> surnames();
  static std::span<const std::string_view> maleNames();
  static std::span<const std::string_view> femaleNames();

  // A name for the gender: 1 draws a male given name, any other value a female one. A drawn name never
  // holds an entry of the banned-word list: the tables are chosen so that none does, and should the
  // list (which updates may change) catch one anyway, the draw is made again; only when no name at
  // all would pass is the result empty.
  static std::string _getRandomName(int gender);

  // An index below `count` (count > 0), each with the same chance, from the shared generator.
  static std::size_t randomIndex(std::size_t count);
};
