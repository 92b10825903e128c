#pragma once
#include <string>

// The text of one item as QUERY prints it and EXTRACT stores it.  False for
// an unknown item (the message has been shown) and for an image choice with
// no switch set (no message).
bool QueryItem(const std::string& upperItem, std::string* text);
