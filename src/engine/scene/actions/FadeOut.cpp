#include "engine/scene/actions/FadeOut.h"
