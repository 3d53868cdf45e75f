#pragma once
// Images of the retro car: the body paint (laid out along the body's loft,
// u from the nose to the tail, v round the cross-section starting under the
// floor, so v = 0.25 is the right-hand flank (+x) and v = 0.75 the left), the
// window glass (u, v across each pane) and the tyre (u round the wheel, v
// across the tread from the inner to the outer sidewall).
#include "Image.h"

namespace gen {

// Length of the body and the rough girth of its cross-section in file units,
// so the paint can draw round shapes on the stretched layout.
constexpr float kCarBodyLength = 125.0f;
constexpr float kCarBodyGirth = 130.0f;

Image MakeCarPaint();
Image MakeCarGlass();
Image MakeTyre();

} // namespace gen
