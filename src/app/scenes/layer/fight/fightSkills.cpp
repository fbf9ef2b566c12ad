// The special skills and the heal of the fight view: the buttons, their cooldowns and the fight
// state. The view calls these at its construction and on the messages named below.
#include "app/scenes/layer/fight/fightLayer.h"

// Construction: the heal button's cooldown and its greyed behaviour.
void fightLayer::setupHeal() {}

// Construction: the skill buttons, the countdown labels and listeners, the running countdowns.
void fightLayer::setupSkills() {}

// CMD_PERFORM_ATTACK: attackTable holds the new list.
void fightLayer::setupSkillButtons() {}

// The fight-state form of CMD_FIGHT_ATTRIB: fightState holds the new state.
void fightLayer::onFightStateChanged() {}
