/*
 * Gathers the messages of both libraries into one list, in order of arrival, until the destructor
 * reinstates the earlier handlers.
 */
#include "LibraryMessages.h"

#include "files/zkFile.h"
#include "files/zkTTF.h"

MessageCatcher::MessageCatcher()
{
    auto collect = [this](const std::string& text) { messages.push_back(text); };
    previousFile_ = SetFileMessageHandler(collect);
    previousTTF_ = SetTTFMessageHandler(collect);
}

MessageCatcher::~MessageCatcher()
{
    SetFileMessageHandler(previousFile_);
    SetTTFMessageHandler(previousTTF_);
}
