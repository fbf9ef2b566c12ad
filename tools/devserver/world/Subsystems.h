// The subsystems of the world, each in its own source file. World's constructor calls every one of
// them once; a new subsystem adds its function here and one line there.
#pragma once

namespace devserver {

class World;

// The main scene: entering and leaving the world, the character record and the base changes.
void addMainWorld(World& world);
// The chat: world lines for every player, whispers to the world's two bots.
void addSocialWorld(World& world);

}  // namespace devserver
