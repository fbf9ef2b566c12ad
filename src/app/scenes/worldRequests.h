// What the screens of the world send, one sender per request, so that no screen writes a body of
// its own. Values the server named go back through the body writer exactly as received.
#pragma once

class Value;

// The fight page, with the wait overlay.
void sendFightPage();
// The list of the map chooser.
void sendTollgateList();
// The hourly estimate of gains.
void sendFightReport();
// A move to a place: the command the server named, with "{value=<value>}", the value unquoted as
// received. False, and nothing sent, when the value cannot be written so that it reads back the same.
bool sendPlaceMove(int cmd, const Value& value);
// Who is at the current place.
void sendMapNpcs();
