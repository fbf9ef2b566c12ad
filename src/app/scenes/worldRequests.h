// What the main scene and the screens of the world send that is not a screen's own reply: each
// request written by the body writer and sent on the one connection. The session login lives with
// the road's requests (roadRequests.h).
#pragma once

// CMD_ENTER_WORLD "{}": the main scene asks the area server for the world at every construction.
void sendEnterWorld();
