#pragma once

// The values of the Info panel's readout, recomputed every frame.

#include <string>

namespace tavorline {

struct EditorApp;

struct InfoReadout {
    std::string r, g, b, a;  // the current fill colour's bytes as stored
    std::string x, y;        // the pointer on the page, "—" off the canvas
    std::string w, h;        // the primary object's bounds, else the page
};

InfoReadout info_readout(const EditorApp& app);

// A position or size with no decimals, ties to even ("12.5" → "12", "-0.4" → "-0").
std::string info_number(float value);

}  // namespace tavorline
