// The workshop's crafts. Stone combining: two stones of one step and (step - 1) x 10 silver for each
// stone of the next step, the stones counted by their kind (SortIdx 200201 for the base stone, up to
// 200208 for step 8); the costs go first (CMD_ITEM_ADD / CMD_ITEM_DEL of the stacks, CMD_BASE_CHANGED
// of the silver), then the counts by step (CMD_ITEM_UNION_LIST). Drug making from the scenario's
// recipes: the list, a recipe's formula with the amounts held in the bag, and the making, which takes
// the ingredients and gives one product ({success=1}), or changes nothing ({success=0}) when an
// ingredient is short. What a real server refuses (an unknown step or recipe, a count that is no whole
// number, too few stones or too little silver) gets no answer.
#include <optional>
#include <string>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

constexpr int STEPS = 8;
constexpr int BASE_KIND = 200201;  // the base stone's SortIdx; step s is BASE_KIND + s - 1

std::optional<long long> wholeOf(const Value& v, long long least) {
  if (!v.isNumber()) return std::nullopt;
  const double n = v.asNumber();
  if (n != static_cast<double>(static_cast<long long>(n)) || n < static_cast<double>(least)) return std::nullopt;
  return v.asInt64();
}

long long stonesOf(const WorldPlayer& p, int step) {
  long long sum = 0;
  for (const Value::Field& f : p.bag.fields())
    if (f.value["SortIdx"].asInt(0) == BASE_KIND + step - 1 && !f.value.has("type")) sum += f.value["Count"].asInt64(0);
  return sum;
}

Value counts(const WorldPlayer& p) {
  Value body = Value::table();
  for (int step = 1; step <= STEPS; ++step) body.set("item" + std::to_string(step), Value(stonesOf(p, step)));
  return body;
}

// Takes `n` stones of `step` from its stacks, in bag order.
void takeStones(WorldPlayer& p, int step, long long n, World::outbox& out) {
  std::vector<Value> stacks;
  for (const Value::Field& f : p.bag.fields())
    if (f.value["SortIdx"].asInt(0) == BASE_KIND + step - 1 && !f.value.has("type")) stacks.push_back(f.value);
  for (const Value& stack : stacks) {
    if (n == 0) break;
    const long long have = stack["Count"].asInt64(0);
    const long long taken = std::min(have, n);
    n -= taken;
    setStackCount(p, stack, have - taken, out);
  }
}

// Adds `n` stones of `step`: to its first stack, or as a new one.
void giveStones(WorldPlayer& p, int step, long long n, World::outbox& out) {
  for (const Value::Field& f : p.bag.fields()) {
    if (f.value["SortIdx"].asInt(0) != BASE_KIND + step - 1 || f.value.has("type")) continue;
    setStackCount(p, f.value, f.value["Count"].asInt64(0) + n, out);
    return;
  }
  const std::string_view name = TABLE_STONE.entries[static_cast<std::size_t>(step - 1)].name;
  Value stone = Value::table();
  stone.set("ItemID", Value(p.nextItemId++));
  stone.set("SortIdx", Value(BASE_KIND + step - 1));
  stone.set("ImageIdx", Value(100 + step));
  stone.set("bordercolor", Value(std::min(step, 5)));
  stone.set("Count", Value(n));
  stone.set("Lock", Value(0));
  stone.set("short", Value(name));
  stone.set("long", Value(std::string(name) + "，由低一阶的强化石合成。"));
  stone.set("price", Value(100LL << (step - 1)));
  putInBag(p, stone, out);
}

void unionList(World&, const World::request& r, World::outbox& out) {
  out.reply(CMD_ITEM_UNION_LIST, counts(r.player));
}

void itemUnion(World&, const World::request& r, World::outbox& out) {
  const std::optional<long long> step = wholeOf(r.data["item"], 2);
  const std::optional<long long> n = wholeOf(r.data["count"], 1);
  if (!step || *step > STEPS || !n) return;
  const int s = static_cast<int>(*step);
  const long long silver = r.player.character["silver"].asInt64(0);
  const long long price = (s - 1) * 10 * *n;
  if (stonesOf(r.player, s - 1) < 2 * *n || silver < price) return;
  takeStones(r.player, s - 1, 2 * *n, out);
  r.player.character.set("silver", Value(silver - price));
  out.change(CMD_BASE_CHANGED, Value::table().set("silver", Value(silver - price)));
  giveStones(r.player, s, *n, out);
  out.reply(CMD_ITEM_UNION_LIST, counts(r.player));
}

const Value* recipeOf(const World& w, const Value& value) {
  if (!wholeOf(value, 0)) return nullptr;
  for (const Value& recipe : w.recipes().entries())
    if (recipe["value"].asInt64(-1) == value.asInt64()) return &recipe;
  return nullptr;
}

long long heldOf(const WorldPlayer& p, const Value& itemId) {
  const Value* item = p.bag.find("item" + itemId.asString());
  return item && item->isTable() ? (*item)["Count"].asInt64(0) : 0;
}

void drugList(World& w, const World::request&, World::outbox& out) {
  Value body = Value::table();
  int i = 0;
  for (const Value& recipe : w.recipes().entries()) {
    Value entry = Value::table();
    for (const char* key : {"name", "desc", "value"}) entry.set(key, recipe[key]);
    body.set("item" + std::to_string(++i), entry);
  }
  out.reply(CMD_MAKE_DRUG_LIST, body);
}

void drugFormula(World& w, const World::request& r, World::outbox& out) {
  const Value* recipe = recipeOf(w, r.data["value"]);
  if (!recipe) return;
  Value body = Value::table();
  for (const char* key : {"item1", "item2", "item3"}) {
    const Value& ingredient = (*recipe)[key];
    if (!ingredient.isTable()) continue;
    Value shown = ingredient;
    shown.set("bagcount", Value(heldOf(r.player, ingredient["ItemID"])));
    body.set(key, shown);
  }
  if ((*recipe)["target"].isTable()) body.set("target", (*recipe)["target"]);
  out.reply(CMD_MAKE_DRUG_FORMULA, body);
}

void makeDrug(World& w, const World::request& r, World::outbox& out) {
  const Value* recipe = recipeOf(w, r.data["value"]);
  if (!recipe) return;
  const char* keys[] = {"item1", "item2", "item3"};
  for (const char* key : keys) {
    const Value& ingredient = (*recipe)[key];
    if (ingredient.isTable() && heldOf(r.player, ingredient["ItemID"]) < ingredient["count"].asInt64(1)) {
      out.reply(CMD_MAKE_DRUG, Value::table().set("success", Value(0)));
      return;
    }
  }
  for (const char* key : keys) {
    const Value& ingredient = (*recipe)[key];
    if (!ingredient.isTable()) continue;
    const Value stack = *r.player.bag.find("item" + ingredient["ItemID"].asString());
    setStackCount(r.player, stack, stack["Count"].asInt64(0) - ingredient["count"].asInt64(1), out);
  }
  const Value& target = (*recipe)["target"];
  if (const Value* stack = r.player.bag.find("item" + target["ItemID"].asString()); stack && stack->isTable()) {
    setStackCount(r.player, *stack, (*stack)["Count"].asInt64(0) + 1, out);
  } else {
    // A product the bag has none of comes as its template describes it.
    const Value& known = w.templateItem(target["ItemID"]);
    Value product = known.isTable() && known.fieldCount() > 0 ? known : target;
    product.set("Count", Value(1));
    if (!product.has("Lock")) product.set("Lock", Value(0));
    putInBag(r.player, product, out);
  }
  out.reply(CMD_MAKE_DRUG, Value::table().set("success", Value(1)));
}

}  // namespace

void addCraftWorld(World& world) {
  world.on(CMD_ITEM_UNION_LIST, unionList);
  world.on(CMD_ITEM_UNION, itemUnion);
  world.on(CMD_MAKE_DRUG_LIST, drugList);
  world.on(CMD_MAKE_DRUG_FORMULA, drugFormula);
  world.on(CMD_MAKE_DRUG, makeDrug);
}

}  // namespace devserver
