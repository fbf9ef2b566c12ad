// Makes the screens of the world entry and the settings dialog known to the scenes that open them:
// the role creation form, the sect choice and the notice board as modules that the world-entry scene
// finds by name, and the settings dialog as what the Back key of the road's scenes opens. The shell
// calls it once when it is made.
#pragma once

void registerRoleScreens();
