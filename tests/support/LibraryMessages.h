#pragma once
// Catching what the libraries show (plain C++: also for the tests without Qt).
#include "core/zkAssert.h"

#include <string>
#include <vector>

// Collects what the file library and the font reader show while it lives
// (instead of standard error or the program's error box).
class MessageCatcher {
public:
    MessageCatcher();
    ~MessageCatcher();
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;

    std::vector<std::string> messages;

private:
    LibraryMessageHandler previousFile_;
    LibraryMessageHandler previousTTF_;
};
