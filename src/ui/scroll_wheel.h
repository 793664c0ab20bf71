#pragma once

// The toolkit gives the wheel to the innermost scroll area under the
// pointer as long as that area can scroll at all, also once it has reached
// its end: a text box inside a panel body then keeps the wheel and the rest
// of the body is never reached where the eye is. Called right after the
// toolkit's NewFrame (before any window begins), this hands a wheel step that
// an area at its end in the wheel's direction would swallow on to the
// nearest area around it that can still move that way.

namespace tavorline {

void hand_wheel_to_enclosing_area();

}  // namespace tavorline
