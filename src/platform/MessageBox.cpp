/*
 * Sends each message box to the sink in use, by default one that writes a line to standard error
 * and then asks SDL for a dialog.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>

namespace platform {
namespace {

class DesktopSink : public MessageSink {
public:
    void Show(const std::string& caption, const std::string& text, MessageIcon icon) override
    {
        std::fprintf(stderr, "%s\n", MessageLine(caption, text).c_str());
        // Written and flushed ahead of the dialog, which blocks until it is closed.
        std::fflush(stderr);
        const Uint32 flags = icon == MessageIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        // The dialog needs the video system; a failure to show it leaves the
        // standard-error line as the only report, which is still a report.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
            SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr);
    }
};

DesktopSink desktopSink;
MessageSink* current = &desktopSink;

} // namespace

std::string MessageLine(const std::string& caption, const std::string& text)
{
    std::string line = caption + ": ";
    bool pendingBlank = false;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            pendingBlank = true;
            continue;
        }
        // The blank is written only once another character follows, so a trailing break vanishes
        // and a run gives a single blank: "a\r\n\nb" becomes "a b". After a space none is added,
        // so a break at the start of the text leaves just the blank after the colon.
        if (pendingBlank && line.back() != ' ')
            line += ' ';
        pendingBlank = false;
        line += c;
    }
    return line;
}

void ShowMessageBox(const std::string& caption, const std::string& text, MessageIcon icon)
{
    current->Show(caption, text, icon);
}

void SetMessageSink(MessageSink* sink) { current = sink ? sink : &desktopSink; }

} // namespace platform
