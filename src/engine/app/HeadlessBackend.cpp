#include "engine/app/HeadlessBackend.h"
