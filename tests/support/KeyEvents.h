#pragma once
// A key going down as the window reports it: with the label the keyboard
// layout in use gives the key at that place. Before any window has started
// SDL's video there is no layout and the label is none, as in the game; once a
// test in the same process has made a window, the desktop's layout names it.
namespace testsupport {

// `placeName` as SDL names places ("A", "Left").
void NoteKeyDownAt(const char* placeName);

} // namespace testsupport
