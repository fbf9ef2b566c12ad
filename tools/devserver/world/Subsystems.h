// The subsystems of the world, each in its own source file. World's constructor calls every one of
// them once; a new subsystem adds its function here and one line there.
#pragma once

namespace devserver {

class World;

// The main scene: entering and leaving the world, the character record and the base changes.
void addMainWorld(World& world);
// The fight view: the fight page, the special skills and the heal.
void addFightWorld(World& world);
// The checkpoints: the map list, choosing a map or a boss, sweeps and the paid quick fight.
void addTollgateWorld(World& world);

}  // namespace devserver
