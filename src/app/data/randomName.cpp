/*
 * Builds a name by joining one entry of the surname table to one of the given-name table, then
 * testing the result with isFilterWord. _getRandomName first makes up to kDraws independent draws
 * through randomIndex. If all of them are refused, it numbers the combinations and walks through
 * them from a random start, so it ends after a bounded number of tests. The tables are constant;
 * the one thing shared between calls is the state of std::rand, which every draw advances.
 */
#include "app/data/randomName.h"

#include <array>
#include <cstdlib>

#include "app/common/functions.h"

namespace {

// Our own tables. Each combination of a surname and a given name has been checked against the banned
// words that ship with the client (a test keeps it so).
constexpr std::array<std::string_view, randomName::SURNAME_COUNT> SURNAMES = {
    "欧阳", "司马", "上官", "诸葛", "东方", "独孤", "南宫", "慕容", "令狐", "皇甫", "尉迟", "公孙", "夏侯",
    "轩辕", "长孙", "宇文", "司徒", "端木", "西门", "百里", "呼延", "东郭", "南门", "羊舌", "微生", "公冶",
    "太叔", "申屠", "公羊", "澹台", "濮阳", "淳于", "单于", "太史", "钟离", "闻人", "赫连", "司空", "仲孙",
    "乐正", "漆雕", "壤驷", "公良", "拓跋", "夹谷", "宰父", "谷梁", "段干", "巫马", "公西", "司寇", "子车",
    "颛孙", "左丘", "东门", "梁丘", "第五", "公输", "即墨", "闾丘", "宗政", "鲜于", "东野", "南郭", "北宫",
    "叔孙", "季孙", "孟孙", "中行", "万俟", "亓官", "仉督", "钟吾", "公仪", "东宫", "西陵", "雍门", "青阳",
};
// The declared length has to follow the list when names are added or removed. An entry too many
// does not compile, while one too few leaves an empty view at the end, which would be drawn as a
// surname with nothing after it.
constexpr std::array<std::string_view, randomName::MALE_COUNT> MALE_NAMES = {
    "剑",   "风",   "云",   "龙",   "虎",   "啸",   "峰",   "岳",   "霆",   "锋",   "恒",   "毅",   "刚",
    "勇",   "威",   "武",   "烈",   "雄",   "豪",   "杰",   "翔",   "鹏",   "飞",   "远",   "逸",   "轩",
    "宇",   "辰",   "星",   "寒",   "枫",   "松",   "柏",   "山",   "川",   "海",   "涛",   "炎",   "明",
    "亮",   "晨",   "晖",   "骁",   "骏",   "驰",   "震",   "霄",   "尘",   "影",   "渊",   "钧",   "铮",
    "锐",   "朗",   "谦",   "诚",   "坤",   "乾",   "衡",   "崇",   "天行", "长空", "破军", "惊鸿", "傲天",
    "凌云", "逍遥", "慕白", "青云", "啸天", "御风", "追风", "擎天", "问天", "孤城", "铁衣", "寒山", "远山",
    "白石", "天赐", "子墨", "子渊", "子轩", "少卿", "少白", "少游", "长风", "长青", "长歌", "若水", "若谷",
    "承志", "承恩", "承影", "千山", "千里", "万里", "一鸣", "浩然", "浩宇", "浩天", "星河", "星辰", "北辰",
    "南星", "西岭", "东篱", "云起", "云飞", "云天", "云鹤", "云舟", "鹤鸣", "鹤年", "松涛", "松年", "柏舟",
    "青松", "剑心", "剑鸣", "剑歌", "剑锋", "刀锋", "断岳", "镇岳", "破浪", "沧海", "沧澜", "听涛", "观澜",
    "望岳", "凌峰", "凌霄", "凌风", "飞羽", "飞鸿", "飞扬", "鹏举", "怀远", "怀瑾", "怀仁", "怀义", "景行",
    "景云", "景明", "明远", "明哲", "明轩", "文渊", "文轩", "文博", "武阳", "武威", "英杰", "英豪", "英才",
    "俊杰", "俊逸", "俊辰", "逸尘", "逸飞", "逸之", "轩宇", "宇轩", "辰逸", "墨白", "墨羽", "玄机", "玄冥",
    "玄武", "玄霄", "天机", "天佑", "天麟", "麒麟", "青锋", "青崖", "孤鸿", "孤雁", "寒江", "寒星", "寒锋",
    "冷锋", "惊雷", "惊风", "雷霆", "雷鸣", "烈阳", "烈风", "昊天", "昊然", "苍穹", "苍山", "苍松", "乘风",
    "踏雪", "横刀", "归尘", "归海", "归云", "问剑", "问心", "知秋", "知远", "守拙", "守正", "抱朴", "致远",
    "修远", "元朗",
};
constexpr std::array<std::string_view, randomName::FEMALE_COUNT> FEMALE_NAMES = {
    "雪",   "月",   "霜",   "婉",   "柔",   "灵",   "蝶",   "燕",   "莺",     "琴",   "瑶",   "琳",   "璇",
    "萱",   "芷",   "兰",   "薇",   "莲",   "荷",   "梅",   "菊",   "竹",     "茵",   "蓉",   "芸",   "岚",
    "烟",   "霞",   "虹",   "露",   "若雪", "如烟", "紫嫣", "凝霜", "婉清",   "灵儿", "飞燕", "素心", "青青",
    "红袖", "紫衫", "碧瑶", "雪见", "月如", "灵犀", "映雪", "听雪", "飘雪",   "落雪", "暮雪", "傲雪", "寒烟",
    "轻烟", "含烟", "紫烟", "凌波", "清波", "秋水", "若水", "静水", "流云",   "彩云", "紫云", "素云", "晴川",
    "晴雯", "晓月", "明月", "新月", "霁月", "弄月", "梦蝶", "彩蝶", "紫蝶",   "玉蝶", "香兰", "幽兰", "若兰",
    "芝兰", "紫兰", "秋菊", "寒梅", "雪梅", "红梅", "映梅", "清荷", "碧荷",   "采莲", "白莲", "青莲", "玉莲",
    "紫薇", "蔷薇", "海棠", "丁香", "茉莉", "芙蓉", "水仙", "牡丹", "杜若",   "蘅芜", "琼华", "琼瑶", "瑶光",
    "瑶琴", "玉琴", "素琴", "清音", "妙音", "佳音", "锦瑟", "宛如", "婉如",   "婉约", "婉儿", "柔儿", "蝶儿",
    "燕儿", "莺儿", "月儿", "雪儿", "霜儿", "玉儿", "小蛮", "小翠", "小蝶",   "阿绣", "灵芸", "灵素", "素素",
    "湘云", "湘君", "湘灵", "潇湘", "洛神", "洛水", "婵娟", "嫦曦", "思思",   "念念", "依依", "楚楚", "翩翩",
    "卿卿", "清歌", "晚晴", "晚照", "若曦", "若烟", "念云", "思雨", "听雨",   "细雨", "微雨", "夏荷", "冬雪",
    "初雪", "初晴", "雨晴", "雨桐", "梧桐", "含笑", "含香", "凝香", "暗香",   "幽香", "沉香", "素衣", "青衣",
    "红绡", "绿绮", "紫绡", "碧落", "云裳", "霓裳", "月华", "星月", "解语花",
};

// Draws before the exhaustive search takes over; with the shipped tables the first draw always passes.
constexpr int kDraws = 16;

}  // namespace

// The spans of these three accessors look straight into the constant tables, so they stay valid
// for the whole run and cost no copy.
std::span<const std::string_view> randomName::surnames() {
  return SURNAMES;
}
std::span<const std::string_view> randomName::maleNames() {
  return MALE_NAMES;
}
std::span<const std::string_view> randomName::femaleNames() {
  return FEMALE_NAMES;
}

// Plain rand() % count would favour low results whenever count does not divide the range. With a
// RAND_MAX of 2147483647 and a count of 78, the range 2147483648 leaves a remainder of 50, so
// limit is 2147483598 and the top 50 values are redrawn. The count must not be 0, which would
// divide by zero, nor exceed RAND_MAX + 1, which would make limit 0 and the loop endless.
std::size_t randomName::randomIndex(std::size_t count) {
  // Values from the top of the generator's range that would favour the low indices are drawn again.
  const auto range = static_cast<unsigned long long>(RAND_MAX) + 1;
  const unsigned long long limit = range - range % count;
  unsigned long long r;
  do {
    r = static_cast<unsigned long long>(std::rand());
  } while (r >= limit);
  return static_cast<std::size_t>(r % count);
}

std::string randomName::_getRandomName(int gender) {
  std::span<const std::string_view> given = gender == 1 ? maleNames() : femaleNames();
  std::span<const std::string_view> family = surnames();
  for (int i = 0; i < kDraws; ++i) {
    std::string name(family[randomIndex(family.size())]);
    name += given[randomIndex(given.size())];
    // The joined name is tested, not its two parts, because a banned word can also arise across
    // the seam between them.
    if (!isFilterWord(name)) return name;
  }
  // The banned-word list has changed under the tables: walk every combination from a random start.
  const std::size_t total = family.size() * given.size();
  // The largest total is 78 * 210 = 16380, which fits even the smallest RAND_MAX the standard
  // allows, 32767. Much larger tables would have to keep within that bound for randomIndex.
  const std::size_t start = randomIndex(total);
  for (std::size_t k = 0; k < total; ++k) {
    // n numbers a pair, with the surname as quotient and the given name as remainder. For the male
    // table, n = 211 gives 211 / 210 = 1 and 211 % 210 = 1, the second entry of both. The wrap at
    // total makes the walk meet every pair exactly once.
    const std::size_t n = (start + k) % total;
    std::string name(family[n / given.size()]);
    name += given[n % given.size()];
    if (!isFilterWord(name)) return name;
  }
  return {};
}
