// What the scenes of the road send: every request of the login, the server selection and the session
// login, each written by the body writer and sent on the one connection. A screen asks for a request
// here instead of calling into the screen that usually sends it, so no two screens include each other.
// Each subsystem of the world keeps its senders in one such file (worldRequests, itemRequests, ...).
#pragma once

#include <string>

class Value;

// CMD_LOGIN with the passport and digest as quoted texts and the origin bare. A body that cannot be
// written is not sent (false).
bool sendLogin(const std::string& passport, const std::string& digest, const Value& comefrom);

// CMD_SELECT_AREA with the area id written back exactly as received; nothing when it cannot be written.
void sendSelectArea(const Value& areaId);

// The session login on the area server: CMD_LOGIN with the session id of the area reply written bare.
// Nothing is sent when the reply has no session id or it cannot be written (false).
bool sendSessionLogin(const Value& areaReply);
