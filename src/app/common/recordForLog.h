// A record as a console line shows it: written in the notation with the value of every secret key
// (as the logger knows them: SessionID, pwd and the like) masked at any depth. The keys are those the
// record was read with, however the text spelled them (`SessionID=`, `['SessionID']=`, escapes and all).
#pragma once

#include <string>

#include "app/common/Value.h"

std::string recordForLog(const Value& record);
