#include "panels/panel_bodies.h"

// Bodies still to be written draw nothing.

namespace tavorline {

}  // namespace tavorline
