// What the scenes of the road into the world share: the Back key that opens the settings dialog, and
// the fade every scene change of the road uses.
#pragma once

#include <any>
#include <functional>
#include <string>

namespace engine {
class Scene;
}

// The settings dialog that the Back key opens: `fullForm` is false on the login and selection scenes
// (nobody is in the world yet) and true on the world-entry and main scenes. The dialog itself decides
// whether one is already open on the scene. Until a settings dialog is installed here the Back key
// does nothing.
using settingsOpener = std::function<void(engine::Scene* scene, bool fullForm)>;
void setSettingsOpener(settingsOpener opener);
// Listens for the release of the Back key while `scene` exists.
void listenBackKey(engine::Scene* scene, bool fullForm);

// Enters a scene of the road with the one-second fade, logging a clear line when the scene is not
// part of this build. Gives whether the scene was entered.
bool enterRoadScene(const std::string& name, std::any args = {}, double fade = 1);
