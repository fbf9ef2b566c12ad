// The colour value of the text markup: six characters, two hexadecimal digits each for red, green and
// blue (either case). A character that is no hexadecimal digit counts as 0 and is reported on the
// console; a value that is not exactly six characters long is white. Both rich-text renderers read
// colours through this one function.
#pragma once

#include <string_view>

#include "engine/core/Geometry.h"

engine::Color3B richColor(std::string_view value);
