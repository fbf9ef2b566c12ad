// What the scenes of the road into the world share: a layout placed at the centre of the screen, the
// Back key that opens the settings dialog, and the fade every scene change of the road uses.
#pragma once

#include <any>
#include <functional>
#include <string>

#include "engine/core/RefCounted.h"
#include "engine/scene/Node.h"

namespace engine {
class Scene;
}

// Loads a layout by path and adds it to `parent` centred on the visible screen. Always gives a node
// (an empty one for a missing file, which the loader has logged).
engine::Ref<engine::Node> addCentredLayout(engine::Node* parent, const std::string& path, int z = 0);

// The settings dialog that the Back key opens: `fullForm` is false on the login and selection scenes
// (nobody is in the world yet) and true on the world-entry and main scenes. The dialog itself decides
// whether one is already open on the scene. Until a settings dialog is installed here the Back key
// does nothing.
using settingsOpener = std::function<void(engine::Scene* scene, bool fullForm)>;
void setSettingsOpener(settingsOpener opener);
// Listens for the release of the Back key while `scene` exists.
void listenBackKey(engine::Scene* scene, bool fullForm);

// The session login on the area server: CMD_LOGIN with the session id of the area reply written bare.
// Nothing is sent when the reply has no session id or it cannot be written (false).
class Value;
bool sendSessionLogin(const Value& areaReply);

// Enters a scene of the road with the one-second fade, logging a clear line when the scene is not
// part of this build. Gives whether the scene was entered.
bool enterRoadScene(const std::string& name, std::any args = {}, double fade = 1);
