#include "engine/scene/actions/CallFunc.h"

#include "engine/core/ErrorTrap.h"
#include "engine/scene/Node.h"

namespace engine {

void CallFunc::update(double) {
  if (!fn || !target) return;
  Ref<Node> keep(target);
  Ref<CallFunc> self(this);  // the function may stop the action that holds this one
  guarded("action callback", [this] { fn(); });
}

}  // namespace engine
