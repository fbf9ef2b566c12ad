#include "engine/scene/actions/FadeIn.h"
