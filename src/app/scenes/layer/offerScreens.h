// Makes the offer screens (the activity screen and the reward screens of the hall's lanterns) known to
// the screens that open them by module name. The shell calls it once when it is made.
#pragma once

void registerOfferScreens();
