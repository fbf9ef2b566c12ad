// Makes the screens of the world (the main scene's pages and what they open) known to the scenes and
// screens that open them by module name. The shell calls it once when it is made.
#pragma once

void registerWorldScreens();
