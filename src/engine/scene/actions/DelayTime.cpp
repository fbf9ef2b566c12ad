#include "engine/scene/actions/DelayTime.h"
