/*
 * Holds the source that random draws come from, and a default one that keeps its place while
 * another is installed.
 */
#include "platform/RandomSource.h"

namespace platform {
namespace {

Lcg15 defaultSource;
RandomSource* current = &defaultSource;

} // namespace

RandomSource& GetRandom() { return *current; }
const Lcg15& DefaultRandom() { return defaultSource; }
void SetRandom(RandomSource* source) { current = source ? source : &defaultSource; }

} // namespace platform
