// A list of records as rows: the list is emptied, then one deep copy of the template row per record
// is filled by the caller and added, in the order of the records. The template itself is never added
// (it may stand hidden in the layout, or be the list's first row, which goes with the emptying).
//
//   fillList(list, row, entries, [](engine::Widget* r, const numberedEntry& e, std::size_t) {
//     engine::findByTag<engine::Text>(r, TAG_NAME)->setString((*e.value)["Name"].asString(""));
//   });
#pragma once

#include <cstddef>
#include <functional>
#include <ranges>
#include <vector>

namespace engine {
class ListView;
class Widget;
}  // namespace engine

// `count` rows; fill(row, index) fills each before it is added. The rows, or none without a list or
// a template.
std::vector<engine::Widget*> fillList(engine::ListView* list, const engine::Widget* row, std::size_t count,
                                      const std::function<void(engine::Widget* row, std::size_t index)>& fill);

// One row per record of `records`: fill(row, record, index).
template <std::ranges::range Range, class Fill>
std::vector<engine::Widget*> fillList(engine::ListView* list, const engine::Widget* row, const Range& records,
                                      Fill fill) {
  std::vector<const std::ranges::range_value_t<Range>*> all;
  for (const auto& r : records) all.push_back(&r);
  return fillList(list, row, all.size(),
                  [&](engine::Widget* w, std::size_t i) { fill(w, *all[i], i); });
}
