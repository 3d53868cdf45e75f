#pragma once
// Text made safe to hand to toml++ 3.3. Its test for non-ASCII white space,
// which its parser asks of every character it passes, runs into undefined
// behaviour (an "unreachable" branch) for some code points below U+FEFF: those
// of the 1018-wide blocks its table neither rules out nor lists, among them
// most of Latin-1 and Cyrillic. Every TOML file the game reads (the player's
// settings and records, course files) goes through this first.
#include <string>
#include <string_view>

// The text with every character that trips the reader written as a \uXXXX
// escape instead: in a "basic string" that is the same character again (a
// course called "Küstenstraße" keeps its name), in a comment it is nothing,
// and anywhere else it is an error, as the character would have been. Only
// a 'literal string' keeps the escape as written. No line number changes.
std::string SafeTomlText(std::string_view text);
