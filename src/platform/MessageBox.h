#pragma once
// Message boxes: a modal dialog on the desktop plus the same caption and text on
// one line of standard error, so a terminal (and every test) can read it.
// Tests install a recorder instead, since a dialog under Xvfb waits forever.
#include <string>

namespace platform {

enum class MessageIcon { Error, Information };

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Show(const std::string& caption, const std::string& text, MessageIcon icon) = 0;
};

void ShowMessageBox(const std::string& caption, const std::string& text, MessageIcon icon);
void SetMessageSink(MessageSink* sink); // nullptr restores dialog + standard error

// The single standard-error line for a box: "caption: text", line breaks as blanks.
std::string MessageLine(const std::string& caption, const std::string& text);

} // namespace platform
